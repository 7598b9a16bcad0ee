#pragma once

#include "Views/Start/RecentEntry.h"

#include <QWidget>

#include <functional>

namespace sorvek {

class PlainButton;
class SymbolView;
class ToneLabel;

// One line of the recent list: reopens a held result or scans its folder again, on a click or,
// while it has the keyboard's focus, on Return or Space.
class RecentRow : public QWidget {
    Q_OBJECT
public:
    RecentRow(const RecentEntry& entry, Date now, QWidget* parent = nullptr);

    // The path as shown: the home folder written "~".
    static QString displayPath(const std::string& path, const QString& home);

    void setExists(bool exists);
    // The time since the scan, told against `now`.
    void setNow(Date now);
    bool exists() const { return exists_; }
    bool isCached() const { return cached_; }
    // Clicking does something: a held result, or a folder that is still there.
    bool isOpenable() const { return exists_ || cached_; }
    bool isHovering() const { return hovering_; }
    QString statusText() const;
    // Nothing for rows only the cache holds: there is no recent scan to remove.
    PlainButton* removeButton() const;

    // Runs the row's action as a click does.
    void open();

signals:
    void openRequested();
    void removeRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refresh();

    bool exists_;
    bool cached_;
    Date date_;
    ToneLabel* when_ = nullptr;
    bool hovering_ = false;
    bool pressed_ = false;
    QWidget* status_ = nullptr;
    ToneLabel* statusLabel_ = nullptr;
    SymbolView* statusSymbol_ = nullptr;
    PlainButton* remove_ = nullptr;
};

} // namespace sorvek
