#pragma once

#include "ViewModels/TrashNotice.h"

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

namespace sorvek {

class EasedLevel;
class ElidedLabel;

// The floating notice after one item went to the Trash: what and how much, a link to the
// Trash and a close button.
class TrashToast : public QWidget {
public:
    TrashToast(TrashNotice notice, std::function<void()> onShowTrash,
               std::function<void()> onDismiss, QWidget* parent = nullptr);

    static QString text(const TrashNotice& notice);
    const TrashNotice& notice() const { return notice_; }
    QString shownText() const;
    QPushButton* showTrashButton() const { return showTrash_; }
    QPushButton* dismissButton() const { return dismiss_; }

    // Where the toast stands once it is in; it comes up from its parent's bottom edge.
    void setRestGeometry(const QRect& rest);
    // Slides up and fades in.
    void enter();
    // Slides down and fades out, taking no more clicks, then deletes itself.
    void leave();
    bool isLeaving() const { return leaving_; }
    // 0 out of sight, 1 in place.
    qreal presence() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void refreshColors();
    void applyPresence();

    TrashNotice notice_;
    QLabel* icon_ = nullptr;
    ElidedLabel* text_ = nullptr;
    QPushButton* showTrash_ = nullptr;
    QPushButton* dismiss_ = nullptr;
    EasedLevel* presence_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
    QRect rest_;
    bool leaving_ = false;
};

} // namespace sorvek
