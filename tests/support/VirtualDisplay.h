#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <string>

namespace sorvek::test {

// A private X server (Xvfb) for one test. Xvfb picks a free display itself and tells its
// number, so tests running side by side never share one. Stops with the object.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool isInstalled();
    // Whether a window can be read as screenshot tools read it (xwd).
    static bool canShoot();
    // Starts the server and waits until a client can connect to it; false when it cannot.
    bool start();
    // ":N", for DISPLAY.
    const QString& name() const { return name_; }
    // Whether the server still runs, and what it wrote: for a failing test's message.
    std::string report() const;

private:
    QTemporaryDir logDir_;
    QProcess server_;
    QString name_;
};

// A window of $DISPLAY as a screenshot tool reads it from the X server (xwd: each part in the
// visual it is drawn in, children included), in 24-bit colour; null when it cannot be read.
// What the window's widgets would paint, and copies of the screen, can differ from it.
QImage windowShot(quintptr window);

// The few Xlib calls tests make, loaded at run time: test binaries draw offscreen and do not link
// the X libraries (whose macros also clash with the tests').
struct XDisplay;
struct Xlib {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    template <typename F> F fn(const char* name) const {
        return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
    }
    Xlib() = default;
    Xlib(const Xlib&) = delete;
    Xlib& operator=(const Xlib&) = delete;
    ~Xlib() {
        if (lib)
            dlclose(lib);
    }
};

} // namespace sorvek::test
