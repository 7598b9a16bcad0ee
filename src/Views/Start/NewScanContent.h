#pragma once

#include <QWidget>

namespace sorvek {

class SorvekModel;
class SorvekMark;
class PrimaryActions;
class ReminderBanner;
class QuickAccessSection;
class RecentSection;
class FinderTip;
class ToneLabel;

// The start page's column: the hero card with the brand mark and the scan actions, then the
// reminder, the quick places, the recent scans and the file-manager tip. Sections come and go
// with the model.
class NewScanContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumnWidth = 860;

    explicit NewScanContent(SorvekModel& model, QWidget* parent = nullptr);

    ReminderBanner* reminderBanner() const { return reminder_; }
    QuickAccessSection* quickAccessSection() const { return quick_; }
    RecentSection* recentSection() const { return recent_; }
    FinderTip* finderTip() const { return tip_; }
    PrimaryActions* primaryActions() const { return actions_; }
    SorvekMark* mark() const { return mark_; }
    ToneLabel* headline() const { return headline_; }
    QWidget* column() const { return column_; }
    QWidget* heroCard() const { return hero_; }

signals:
    // The brand mark's fifth quick tap: the owner opens the screen-wipe mode.
    void wipeRequested();

private:
    QWidget* makeHero();
    QWidget* journeyStep(const QString& number, const QString& title);
    void refreshSections();
    // Tab goes down the page as it shows: the hero card, the reminder, the quick places, the
    // recent scans.
    void orderStops();

    SorvekModel& model_;
    QWidget* column_;
    QWidget* hero_ = nullptr;
    ToneLabel* headline_ = nullptr;
    SorvekMark* mark_ = nullptr;
    PrimaryActions* actions_ = nullptr;
    ReminderBanner* reminder_;
    QuickAccessSection* quick_;
    RecentSection* recent_;
    FinderTip* tip_;
};

} // namespace sorvek
