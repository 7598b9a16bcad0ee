#pragma once

#include "Models/FileNode.h"
#include "Models/LargeFileFilter.h"

#include "Views/Kit/ColorScheme.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace sorvek {

class ActivitySpinner;
class FileCompositionStrip;
class LargeFileList;
class MiddleElidedLabel;
class SorvekButton;
class SorvekIconBadge;
class SorvekModel;

// The page of a loaded result that lists the largest files (or only the ticked ones) with
// their category strip, the three filters and the action bar for the ticked files. Everything
// it shows and does goes through the model; its own state is only whether the list has focus.
class LargestFilesView : public QWidget {
    Q_OBJECT

public:
    LargestFilesView(SorvekModel& model, bool scrolls, QWidget* parent = nullptr);

    // A page built again in place of `old` (in another language): once laid out, the list is
    // scrolled where the old one was, the selected file in view where the list holds the keys.
    void takePlaceOf(const LargestFilesView& old);

    // The ticked files by size (stable) in the selected-only view, else the model's list.
    std::vector<NodeRef> displayedFiles() const;
    bool isLoading() const;

    // Parts, for tests.
    LargeFileList* list() const { return list_; }
    FileCompositionStrip* strip() const { return strip_; }
    QString titleText() const;
    QString subtitleText() const;
    QString totalValueText() const;
    QString totalUnitText() const;
    QString countText() const;
    QString statusText() const; // empty while the list shows
    bool statusHasSpinner() const;
    QPushButton* clearFilterButton() const { return clearFilter_; }
    QPushButton* resetFilterButton() const { return resetFilter_; }
    QPushButton* viewSwitchButton() const { return viewSwitch_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* clearSelectionButton() const { return clearSelection_; }
    SorvekButton* trashButton() const { return trash_; }
    QWidget* filterBar() const { return filterBar_; }
    QString progressText() const; // empty unless a cleanup runs
    QString summaryText() const;
    QComboBox* categoryPicker() const { return categoryPicker_; }
    QComboBox* sizePicker() const { return sizePicker_; }
    QComboBox* modifiedPicker() const { return modifiedPicker_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFilters();
    QWidget* buildHeadings();
    QWidget* buildContent(bool scrolls);
    QWidget* buildActionBar();
    void connectModel();
    void refresh();
    void refreshFilters();
    void refreshColors();
    void writeFilterFromPickers();
    void selectionMoved();
    // How the list follows a change of selection: one made elsewhere (treemap, search) is
    // centred, one made by the arrow keys is kept in view, and one made on a row (click, tick)
    // leaves the list where it is, so the next click lands on the row the user aims at.
    enum class Follow { centre, keepInView, stay };
    void fromList(Follow follow, const std::function<void()>& act);
    // Where the list is scrolled: the row at the top of its view and how far into it (rows
    // change height with the language's font), for the files of that filter; and how the
    // selection then shows.
    struct Place {
        NodeRef top;
        int into = 0;
        LargeFileFilter filter;
        bool selectedOnly = false;
        Follow selection = Follow::stay;
    };
    Place placeOf(const LargeFileList& list) const;
    // Puts the list at `place_` once it shows its files, laid out.
    void restorePlace();

    SorvekModel& model_;
    bool scrolls_;
    const FileNode* lastSelection_ = nullptr;
    Follow follow_ = Follow::centre;
    // Where the list goes when it next shows its files: where it was before they were counted
    // again, or, opened, its selection centred.
    std::optional<Place> place_;

    SorvekIconBadge* badge_ = nullptr;
    QLabel* title_ = nullptr;
    MiddleElidedLabel* subtitle_ = nullptr;
    QLabel* totalValue_ = nullptr;
    QLabel* totalUnit_ = nullptr;
    QLabel* count_ = nullptr;
    FileCompositionStrip* strip_ = nullptr;

    QWidget* filterBar_ = nullptr;
    QComboBox* categoryPicker_ = nullptr;
    QComboBox* sizePicker_ = nullptr;
    QComboBox* modifiedPicker_ = nullptr;
    QPushButton* resetFilter_ = nullptr;
    QWidget* headings_ = nullptr;

    QStackedWidget* content_ = nullptr;
    QWidget* status_ = nullptr;
    QLabel* statusSymbol_ = nullptr;
    ActivitySpinner* statusSpinner_ = nullptr;
    QLabel* statusText_ = nullptr;
    QPushButton* clearFilter_ = nullptr;
    LargeFileList* list_ = nullptr;

    QWidget* actionBar_ = nullptr;
    QWidget* selectionButtons_ = nullptr;
    QPushButton* viewSwitch_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* clearSelection_ = nullptr;
    QWidget* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* keepNote_ = nullptr;
    SorvekButton* trash_ = nullptr;
    QString statusSymbolName_;
    ColorScheme paintedScheme_ = ColorScheme::light;
};

} // namespace sorvek
