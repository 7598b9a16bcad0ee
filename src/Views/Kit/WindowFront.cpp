#include "Views/Kit/WindowFront.h"

#include <QWidget>

namespace sorvek {

void WindowFront::bring(QWidget& window) {
    // show() and raise() leave an iconified window where it is: only a new state maps it again.
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized)
        window.setWindowState((state & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace sorvek
