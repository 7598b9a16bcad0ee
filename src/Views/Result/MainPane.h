#pragma once

#include "Models/FileNode.h"
#include "Models/StorageCategory.h"
#include "Views/Result/CapacityHeader.h"
#include "Views/Result/SubcategoryAmount.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace sorvek {

class CleanupBar;
class DiskTreemap;
class PurposeBar;
class ResultLabel;

// The right part of the result screen: capacity header, purpose bar, the treemap (or a
// placeholder for a folder with nothing to show) and the cleanup bar.
class MainPane : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        CapacityHeader::Inputs header;
        std::vector<SubcategoryAmount> purposeSubcategories;
        NodeRef treemapSubject;
        // Said in the map's place where none of the subject's children has an area.
        QString emptyNote;
        int version = 0;
        QString searchText;
        const FileNode* selectedID = nullptr;
        std::vector<QString> staleNames;
        std::vector<std::string> staleIconPaths;
        int64_t staleBytes = 0;
        bool hasStale = false;
    };

    explicit MainPane(const Inputs& inputs, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    // Whether the search text dims a node: a pattern left after trimming that does not score it.
    static bool dims(const QString& searchText, const FileNode& node);

    CapacityHeader* header() const { return header_; }
    DiskTreemap* treemap() const { return treemap_; }
    PurposeBar* purposeBar() const { return purpose_; }
    CleanupBar* cleanupBar() const { return cleanup_; }
    QWidget* placeholder() const { return placeholder_; }
    // What the placeholder says; empty while the map shows.
    QString placeholderText() const;

signals:
    void activeCategoryChanged(std::optional<sorvek::StorageCategory> category);
    void enter(const sorvek::NodeRef& node);
    void select(const sorvek::NodeRef& node);
    void preview(const sorvek::NodeRef& node);
    void reveal(const sorvek::NodeRef& node);
    void trash(const sorvek::NodeRef& node);
    void expandAggregate(const sorvek::NodeRef& node);
    void viewCleanup();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncTreemap();
    void syncBars();

    Inputs inputs_;
    QVBoxLayout* column_;
    CapacityHeader* header_;
    PurposeBar* purpose_ = nullptr;
    QWidget* area_;
    QVBoxLayout* areaLayout_;
    DiskTreemap* treemap_ = nullptr;
    QWidget* placeholder_ = nullptr;
    CleanupBar* cleanup_ = nullptr;
    QString dimText_;
    bool dimSet_ = false;
    std::tuple<std::vector<QString>, std::vector<std::string>, int64_t, bool> staleShown_;
};

} // namespace sorvek
