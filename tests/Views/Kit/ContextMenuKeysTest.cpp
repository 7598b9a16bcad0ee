#include "Views/Kit/ContextMenuKeys.h"

#include "Views/Kit/ApplicationStyle.h"
#include "support/ChildRole.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>

namespace sorvek {
namespace {

constexpr int kNoKeyPress = 5;

// A focusable item that opens a menu for every request it gets, as the program's lists and
// cards do: shown at once with popup(), run in a loop of its own with exec(), or shown on the
// loop's next turn (as an item that first has to be brought into view may).
class MenuItem : public QWidget {
public:
    explicit MenuItem(QString opening) : opening_(std::move(opening)) {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(200, 60);
    }
    int requests = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        ++requests;
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("Open"));
        const QPoint at = event->globalPos();
        if (opening_ == u"exec")
            menu->exec(at);
        else if (opening_ == u"later")
            QTimer::singleShot(0, menu, [menu, at] { menu->popup(at); });
        else
            menu->popup(at);
    }

private:
    const QString opening_;
};

// Counts the menus shown and notes when the Menu key has come up again, whoever had the keys.
class Watch : public QObject {
public:
    int menusShown = 0;
    bool released = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched))
            ++menusShown;
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu && !released) {
            released = true;
            // What the press asked for has been done: the menus may close.
            QTimer::singleShot(0, [] {
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
        }
        return false;
    }
};

// Presses and releases the Menu key on $DISPLAY's keyboard through the X server's test
// extension, as a keyboard would: the server sends the key to the window with the focus.
// False, with `whyNot` set, where it cannot.
bool pressMenuKey(std::string* whyNot) {
    test::Xlib x;
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x.lib || !xtst) {
        *whyNot = "no libX11 or libXtst";
        return false;
    }
    using Display = void;
    auto open = x.fn<Display* (*)(const char*)>("XOpenDisplay");
    auto keycodeOf = x.fn<unsigned char (*)(Display*, unsigned long)>("XKeysymToKeycode");
    auto sync = x.fn<int (*)(Display*, int)>("XSync");
    auto close = x.fn<int (*)(Display*)>("XCloseDisplay");
    auto fake = reinterpret_cast<int (*)(Display*, unsigned, int, unsigned long)>(
        dlsym(xtst, "XTestFakeKeyEvent"));
    Display* display = open && keycodeOf && sync && close && fake ? open(nullptr) : nullptr;
    bool sent = false;
    if (!display) {
        *whyNot = "cannot open the display";
    } else if (const unsigned keycode = keycodeOf(display, 0xFF67 /* XK_Menu */); keycode == 0) {
        *whyNot = "the keyboard map has no Menu key";
    } else {
        sent = fake(display, keycode, 1, 0) && fake(display, keycode, 0, 0);
        sync(display, 0);
        if (!sent)
            *whyNot = "the server has no test extension";
    }
    if (display)
        close(display);
    dlclose(xtst);
    return sent;
}

// On the X display: one press of the Menu key on a focused item that opens a menu for each
// request. Prints the requests and menus; exit status 0 when the key was sent.
int menuKeyOnXDisplay() {
    QApplication::setStyle(new ApplicationStyle); // as the program: the keys' filter with it
    Watch watch;
    qApp->installEventFilter(&watch);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* item = new MenuItem(qEnvironmentVariable("SORVEK_TEST_MENU_OPENING"));
    layout->addWidget(item);
    window.show();
    window.activateWindow();
    item->setFocus();
    if (!test::waitUntil(
            [&] { return QApplication::activeWindow() == &window && item->hasFocus(); })) {
        std::printf("the window never took the keys\n");
        return 3;
    }
    std::string whyNot;
    if (!pressMenuKey(&whyNot)) {
        std::printf("cannot press the Menu key: %s\n", whyNot.c_str());
        return kNoKeyPress;
    }
    // Every request the press makes comes before its release; then each request's menu shows.
    const bool released =
        test::waitUntil([&] { return watch.released && watch.menusShown >= item->requests; });
    std::printf("requests %d, menus %d\n", item->requests, watch.menusShown);
    std::fflush(stdout);
    return released ? 0 : 4;
}
const bool menuKeyRoleRegistered =
    test::registerChildRole("menu-key-on-x-display", menuKeyOnXDisplay);

// X11 asks for the focused item's context menu by itself when the Menu key goes down, just
// before the key reaches the application: the key then asks no second time, however the item
// shows its menu. (The offscreen platform sends no such request: a real key through a real X
// server.)
TEST(ContextMenuKeys, TheMenuKeyOnAnXDisplayOpensOneMenu) {
    if (!test::VirtualDisplay::isInstalled())
        GTEST_SKIP() << "needs Xvfb";
    for (const char* opening : {"popup", "exec", "later"}) {
        SCOPED_TRACE(std::string("the menu shown by ") + opening);
        test::VirtualDisplay display;
        ASSERT_TRUE(display.start()) << display.report();
        test::TempDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display.name());
        env.remove("WAYLAND_DISPLAY");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(name, QString::fromStdString(home.makeDir(name)));
        env.insert("SORVEK_TEST_MENU_OPENING", opening);
        const auto [status, output] = test::runChildRoleProcess("menu-key-on-x-display", env);
        ASSERT_EQ(status, 0) << output;
        EXPECT_NE(output.find("requests 1, menus 1\n"), std::string::npos) << output;
    }
}

} // namespace
} // namespace sorvek
