#pragma once

#include "Models/SearchHit.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QVBoxLayout;

namespace sorvek {

class SearchResultRow;

// The floating list of name matches: at most `maxRows` rows, the highlighted one tinted, a
// line while a search runs or found nothing, and a footer counting the matches not shown (all
// that matched, not only the hits kept).
class SearchResultsPanel : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<SearchHit> hits;
        bool isSearching = false;
        int maxRows = 8;
        int highlighted = 0;
        // How many names matched in all, the hits being the best of them; fewer counts as the
        // hits alone.
        int64_t matchCount = 0;
    };

    // Room kept around the card for its shadow.
    static constexpr int kShadowMargin = 16;
    static constexpr int kWidth = 400;

    explicit SearchResultsPanel(QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    std::vector<SearchResultRow*> rows() const;
    // The status or footer line shown; empty for none.
    QString statusText() const { return status_; }
    QString footerText() const { return footer_; }

signals:
    void open(const sorvek::NodeRef& node);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    // Takes the height of what is shown now; the panel floats outside any layout.
    void fit();

    Inputs inputs_;
    bool built_ = false;
    QWidget* content_ = nullptr;
    QVBoxLayout* outer_;
    QString status_;
    QString footer_;
};

} // namespace sorvek
