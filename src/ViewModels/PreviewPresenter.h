#pragma once

#include <functional>
#include <string>

namespace sorvek {

// The one preview window of the process, as the model drives it. The preview screen
// implements it.
class PreviewPresenter {
public:
    virtual ~PreviewPresenter() = default;

    // Opens the window on an item, or shows another item in the open window. `onReveal` and
    // `onClose` are called on the main thread: the user asked to reveal the item, or closed
    // the window.
    virtual void show(const std::string& path, std::function<void()> onReveal,
                      std::function<void()> onClose) = 0;
    // Closes the window when it is open and not already closing.
    virtual void close() = 0;
};

} // namespace sorvek
