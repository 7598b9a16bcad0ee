#pragma once

#include "Models/StorageCategory.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace sorvek {

class SorvekModel;
class SymbolView;
class ToneLabel;

// The scanning screen's left column: what is being scanned and the categories found so far.
class ScanSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 224;

    ScanSidebar(SorvekModel& model, bool scrolls, QWidget* parent = nullptr);

    void refresh();
    QString targetName() const;
    QString targetPath() const;
    QString statusText() const;
    // The categories listed, in order; empty while "识别中…" shows.
    std::vector<StorageCategory> listedCategories() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct CategoryRow {
        QWidget* row;
        QWidget* swatch;
        ToneLabel* label;
        ToneLabel* bytes;
        StorageCategory category;
    };

    SorvekModel& model_;
    SymbolView* targetSymbol_;
    ToneLabel* targetName_;
    ToneLabel* targetPath_;
    ToneLabel* status_;
    ToneLabel* identifying_;
    QVBoxLayout* categories_;
    std::vector<CategoryRow> rows_;
};

} // namespace sorvek
