#pragma once

#include "Views/Start/RecentEntry.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace sorvek {

class SorvekModel;
class RecentRow;
class ClockFollower;
class PlainButton;

// The recent scans merged with the results still held in memory. A row reopens its held
// result at once or scans its folder again; rows can be removed and the history cleared. Up,
// Down, Home, End, Page Up and Page Down move the focus along the rows that open.
class RecentSection : public QWidget {
    Q_OBJECT
public:
    explicit RecentSection(SorvekModel& model, QWidget* parent = nullptr);

    const std::vector<RecentEntry>& entries() const { return entries_; }
    std::vector<RecentRow*> rows() const { return rows_; }
    PlainButton* clearButton() const { return clear_; }
    // Existence checks still out.
    bool isChecking() const { return checking_; }

    void open(const RecentEntry& entry);
    void remove(const RecentEntry& entry);
    void clearHistory();

signals:
    // The rows were rebuilt or their existence answers arrived.
    void entriesUpdated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void checkExistence();
    void applyExistence(int token, const std::vector<std::string>& paths,
                        const std::vector<bool>& exists);

    SorvekModel& model_;
    std::vector<RecentEntry> entries_;
    std::vector<RecentRow*> rows_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    PlainButton* clear_;
    ClockFollower* clock_ = nullptr;
    int token_ = 0;
    bool checking_ = false;
};

} // namespace sorvek
