#pragma once

#include "Views/Result/PathCrumb.h"

#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;

namespace sorvek {

class CrumbRow;
class DetailChip;
class ResultLabel;
class ResultSearchField;
class SymbolButton;

// The strip across the top of the result screen: up button, folder glyph, breadcrumbs, the
// optional detail chip and count, and the search field. It keeps no state and acts through
// its signals only.
class ResultToolbar : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<PathCrumb> crumbs;
        bool canGoBack = false;
        QString searchText;
        int searchFocusRequest = 0;
        std::optional<QString> detail;
        std::optional<QString> trailingInfo;
    };

    explicit ResultToolbar(const Inputs& inputs, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    SymbolButton* upButton() const { return up_; }
    ResultSearchField* searchField() const { return search_; }
    DetailChip* detailChip() const { return detail_; }
    ResultLabel* trailingLabel() const { return trailing_; }
    CrumbRow* crumbRow() const { return crumbRow_; }

signals:
    void goBack();
    void crumbClicked(const sorvek::NodeRef& node);
    void searchTextEdited(const QString& text);
    void submitSearch();
    void searchMove(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildCrumbs(const std::vector<PathCrumb>& crumbs);
    // The chip takes only the room the crumbs leave at their whole width: it gives way first.
    void fitDetail();

    SymbolButton* up_;
    CrumbRow* crumbRow_;
    DetailChip* detail_;
    ResultLabel* trailing_;
    ResultSearchField* search_;
};

} // namespace sorvek
