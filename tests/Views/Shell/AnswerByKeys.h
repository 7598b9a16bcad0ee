#pragma once

#include "Views/Shell/AlertDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace sorvek::test {

// Answers the next confirmation as the keys do, once its figure is in: Tab to its first button
// (the action), Return.
// Where Tab does not reach the action, it closes the confirmation instead: no Return on another
// button.
class AnswerByKeys {
public:
    AnswerByKeys() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* alert = dynamic_cast<AlertDialog*>(QApplication::activeModalWidget());
            // A figure still being measured: the action waits for it, as the user does.
            if (!alert || !alert->isVisible() || !alert->button(0) ||
                !alert->button(0)->isEnabled())
                return;
            timer_.stop();
            QApplication::setActiveWindow(alert);
            if (!QTest::qWaitForWindowActive(alert)) {
                alert->close();
                return;
            }
            for (int i = 0; i < 4 && QApplication::focusWidget() != alert->button(0); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reachedAction_ = QApplication::focusWidget() == alert->button(0);
            if (reachedAction_)
                QTest::keyClick(alert->button(0), Qt::Key_Return);
            else
                alert->close();
        });
        timer_.start();
    }
    bool reachedAction() const { return reachedAction_; }

private:
    QTimer timer_;
    bool reachedAction_ = false;
};

} // namespace sorvek::test
