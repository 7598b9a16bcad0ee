#pragma once

#include "ViewModels/TrashNotice.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace sorvek {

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

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void refreshColors();

    TrashNotice notice_;
    QLabel* icon_ = nullptr;
    ElidedLabel* text_ = nullptr;
    QPushButton* showTrash_ = nullptr;
    QPushButton* dismiss_ = nullptr;
};

} // namespace sorvek
