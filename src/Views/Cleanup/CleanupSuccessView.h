#pragma once

#include "Models/CleanupResult.h"

#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace sorvek {

class SorvekModel;
class ToneLabel;

// The receipt after a cleanup: what moved, before and after, the details and failures, and
// the permanent deletion of exactly this cleanup's items from the Trash.
class CleanupSuccessView : public QWidget {
    Q_OBJECT

public:
    CleanupSuccessView(SorvekModel& model, bool scrolls, QWidget* parent = nullptr);

    // No failure of either kind and nothing left unlocated.
    static bool isAllClear(const CleanupResult& result);
    static bool isFullyDeleted(const CleanupResult& result);

    // What the tests look at; null without a receipt.
    QString heroTitle() const;
    QString heroLabel() const;
    QString heroAmount() const;
    QString heroDeletedLine() const;
    QString heroStatsLine() const;
    QString heroKeptLine() const;
    QString badgeSymbol() const;
    QWidget* deletionCard() const;
    QString deletionTitle() const;
    QString deletionProgress() const;
    // The lines under the deletion card's title: what can be done with what is left.
    QStringList deletionHints() const;
    QString untrackedLine() const;
    QAbstractButton* deleteButton() const;
    QAbstractButton* reminderButton() const;
    QAbstractButton* screenWipeButton() const;
    QAbstractButton* doneButton() const { return doneButton_; }
    QAbstractButton* trashButton() const { return trashButton_; }
    // The action bar's note; empty where none is shown.
    QString actionBarText() const;
    QScrollArea* scrollArea() const { return scrollArea_; }

signals:
    // The "擦擦屏幕" link: the screen-wipe mode is the shell's to show.
    void screenWipeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void build();
    void queueRebuild();
    void refreshProgress();
    void refreshActionBar();
    QWidget* buildContent(const CleanupResult& result, QWidget* parent);
    QWidget* buildHero(const CleanupResult& result, QWidget* parent);
    QWidget* buildReleaseCard(const CleanupResult& result, QWidget* parent);
    QWidget* buildReminderCard(QWidget* parent);
    QWidget* buildScreenWipe(QWidget* parent);
    QWidget* buildActionBar(QWidget* parent);

    SorvekModel& model_;
    bool scrolls_;
    bool rebuildQueued_ = false;
    int builtScheme_ = -1;
    // The receipt on screen: a new one starts at the top, and so does the first attempt at
    // deleting this one.
    std::optional<QUuid> shownID_;
    bool shownAttempted_ = false;
    bool deletionOffered_ = false;

    QWidget* body_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* deletionCard_ = nullptr;
    QWidget* progress_ = nullptr;
    ToneLabel* progressLabel_ = nullptr;
    QAbstractButton* deleteButton_ = nullptr;
    ToneLabel* actionText_ = nullptr;
    QWidget* actionNote_ = nullptr; // the Trash icon and actionText_
    QAbstractButton* trashButton_ = nullptr;
    QAbstractButton* doneButton_ = nullptr;
};

} // namespace sorvek
