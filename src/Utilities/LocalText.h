#pragma once

#include "Utilities/L10n.h"

#include <QString>

#include <functional>
#include <utility>

namespace sorvek {

// A user-visible text kept as the way to build it (keys and figures, looked up with L, Lf or
// Lfn) and built each time it is shown, so that it follows a change of the interface language.
// A plain string is a fixed text: a name, or sample data.
class LocalText {
public:
    LocalText() = default;
    LocalText(QString fixed) : fixed_(std::move(fixed)) {}
    LocalText(const char* fixed) : fixed_(QString::fromUtf8(fixed)) {}
    // `build` runs whenever the text is asked for; it must capture values only, since it may
    // be made on one thread and run on another.
    static LocalText built(std::function<QString()> build) {
        LocalText t;
        t.build_ = std::move(build);
        return t;
    }

    QString text() const { return build_ ? build_() : fixed_; }
    bool isEmpty() const { return text().isEmpty(); }

    // The same words in the current language.
    friend bool operator==(const LocalText& a, const LocalText& b) { return a.text() == b.text(); }

private:
    QString fixed_;
    std::function<QString()> build_;
};

// The text of a key looked up with L when shown (a literal key is marked with LKey).
inline LocalText lookedUp(const char* key) {
    return LocalText::built([key] { return L(key); });
}

} // namespace sorvek
