#pragma once

#include "Models/ScanProgress.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace sorvek {

class SorvekModel;
class ScanActivityGlyph;
class ToneLabel;
class StatCard;
class SymbolView;
class CompositionBar;
class DiscoveryRow;
class LiveCompositionTreemap;

// The scanning screen's main column: bytes so far, four counters, the folder being read, the
// live category bar, the newest large files and the live treemap. Redrawn from the model's
// throttled progress; nothing here walks the tree.
class ScanMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownDiscoveries = 4;

    ScanMain(SorvekModel& model, bool scrolls, QWidget* parent = nullptr);

    void refresh();

    // The speed card's whole files per second: NaN, negative and infinite rates give 0, huge
    // ones the largest count.
    static int64_t wholeRate(double filesPerSecond);
    // The four cards' (value, unit), in order.
    struct CardFigures {
        QString value, unit;
    };
    static std::vector<CardFigures> cardFigures(const ScanProgress& progress,
                                                double filesPerSecond);

    QString headlineValue() const;
    QString headlineUnit() const;
    QString captionText() const;
    StatCard* card(int index) const { return cards_[size_t(index)]; }
    QString pathHeaderText() const;
    bool showsDepth() const;
    QString pathText() const;
    bool showsCompositionNote() const;
    std::vector<DiscoveryRow*> discoveryRows() const { return discoveryRows_; }
    bool showsNoDiscoveries() const;
    LiveCompositionTreemap* treemap() const { return treemap_; }
    CompositionBar* compositionBar() const { return bar_; }

signals:
    void revealRequested(const QString& path);

private:
    QWidget* makeHeadline();
    QWidget* makeCards();
    QWidget* makePathCard();
    QWidget* makeComposition();
    QWidget* makeDiscoveries();
    QWidget* makeTreemap();
    void refreshDiscoveries(const std::vector<ScanDiscovery>& discoveries);

    SorvekModel& model_;
    ScanActivityGlyph* glyph_;
    ToneLabel* value_;
    ToneLabel* unit_;
    ToneLabel* caption_;
    std::vector<StatCard*> cards_;
    SymbolView* pathSymbol_;
    ToneLabel* pathHeader_;
    ToneLabel* depth_;
    ToneLabel* path_;
    ToneLabel* compositionNote_;
    CompositionBar* bar_;
    QVBoxLayout* discoveries_;
    ToneLabel* noDiscoveries_;
    std::vector<DiscoveryRow*> discoveryRows_;
    std::vector<QWidget*> discoveryDividers_;
    LiveCompositionTreemap* treemap_;
};

} // namespace sorvek
