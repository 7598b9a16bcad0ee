#pragma once

#include "Models/CleanupSuggestion.h"
#include "Models/CleanupTier.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Kit/AdaptiveColor.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace sorvek {

class CleanupSidebar;
class SorvekModel;
class ToneLabel;

// The cleanup suggestions page: sidebar, value header, the two tiers of cards and the action
// bar that moves the selection to the Trash after asking. A click on an empty place of it (a
// tier's heading, the room between the cards) gives it the keys itself: Space and Return then
// act on nothing, and a key that moves in a list picks a card, with the ring.
class CleanupView : public QWidget {
    Q_OBJECT

public:
    using TierFilter = std::optional<CleanupTier>;

    // At most this many cards of a tier show until the tier is expanded.
    static constexpr size_t collapsedCardCount = 3;

    CleanupView(SorvekModel& model, bool scrolls, QWidget* parent = nullptr);

    TierFilter tierFilter() const { return tierFilter_; }
    void setTierFilter(TierFilter filter);
    bool isExpanded(CleanupTier tier) const;
    void setExpanded(CleanupTier tier, bool expanded);
    // A page built anew for the same suggestions (in another language) shows what the user chose
    // to see in `old`: the tier filter, and unfolded the cards and each tier's full list.
    void takeFoldsOf(const CleanupView& old);

    // The move button's action: asks (Cancel is the default, Esc cancels), then cleans.
    void confirmCleanup();

    // The sum of every suggested item's size, of both tiers, selected or not.
    static int64_t totalBytes(const std::vector<CleanupSuggestion>& suggestions);

    // What the tests look at.
    CleanupSidebar* sidebar() const { return sidebar_; }
    std::vector<CleanupCard*> cards() const;
    std::vector<CleanupCard*> cards(CleanupTier tier) const;
    // The section of a tier; null when it shows nothing.
    QWidget* section(CleanupTier tier) const;
    QAbstractButton* sectionToggle(CleanupTier tier) const;
    QAbstractButton* hiddenLine(CleanupTier tier) const;
    QAbstractButton* moveButton() const { return moveButton_; }
    QString summaryText() const;
    QString scopeText() const;
    QString selectionCountText() const;
    QString progressText() const;
    QWidget* emptyBlock() const { return emptyBlock_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the user is on the page: its offset, and each unfolded card's box and line holding
    // the keys, by what the card stands for; what a rebuild goes back to.
    struct CardPlace {
        QUuid id;
        QString kind;
        bool expanded = false;
        CleanupCard::BoxPlace box;
        std::string keysPath;
        std::optional<size_t> keysLine;
        bool ringed = false;
    };
    struct Place {
        int offset = 0;
        std::vector<CardPlace> cards;
    };
    static Place placeOf(const CleanupView& view);
    const CardPlace* placeFor(const CleanupSuggestion& suggestion) const;
    // After a rebuild: the keys back on the line they were on, or on its neighbour where it
    // went away.
    void keysToKeptLine();
    // Once the new cards are laid out: the page and each box where they were.
    void settlePlace();

    void rebuildBody();
    void buildBody();
    void refreshHeader();
    void refreshSelection();
    void refreshActionBar();
    void queueRebuild();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildEmpty(QWidget* parent);
    QWidget* buildSection(CleanupTier tier, QWidget* parent);
    QWidget* buildActionBar(QWidget* parent);
    CleanupCard* makeCard(const CleanupSuggestion& suggestion, AdaptiveColor accent,
                          QWidget* parent);

    SorvekModel& model_;
    bool scrolls_;
    bool expandedSafe_ = false;
    bool expandedReview_ = false;
    TierFilter tierFilter_;
    AdaptiveColor safeColor_;
    AdaptiveColor reviewColor_;
    // Cards keep their expansion while the page lives, by suggestion id.
    QHash<QUuid, bool> expandedCards_;
    bool rebuildQueued_ = false;
    // The place the page goes back to, from the rebuild until it is laid out.
    std::optional<Place> place_;
    // The card whose line held the keys, with the line it holds now.
    QPointer<CleanupCard> keysCard_;
    size_t keysLine_ = 0;
    bool keysRinged_ = false;
    bool settleQueued_ = false;
    // The page took the keys from a click on an empty place of it, and keeps them there.
    bool clickedIn_ = false;
    int builtScheme_ = -1;

    CleanupSidebar* sidebar_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QWidget* header_ = nullptr;
    ToneLabel* value_ = nullptr;
    ToneLabel* unit_ = nullptr;
    ToneLabel* summary_ = nullptr;
    ToneLabel* scope_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* emptyBlock_ = nullptr;
    QWidget* sections_[2] = {};
    QAbstractButton* toggles_[2] = {};
    QAbstractButton* hiddenLines_[2] = {};
    std::vector<CleanupCard*> cards_;
    ToneLabel* selectedCount_ = nullptr;
    ToneLabel* selectedBytes_ = nullptr;
    QWidget* progress_ = nullptr;
    ToneLabel* progressLabel_ = nullptr;
    ToneLabel* note_ = nullptr;
    QAbstractButton* moveButton_ = nullptr;
};

} // namespace sorvek
