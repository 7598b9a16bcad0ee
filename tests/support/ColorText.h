#pragma once

#include <QColor>
#include <QString>

#include <string>

namespace sorvek::test {

// A colour with its alpha as text, so a failed comparison prints something readable.
inline QString hex(const QColor& c) {
    return c.name(QColor::HexArgb);
}

// The same as std::string, which a failed comparison prints as text.
inline std::string hexText(const QColor& c) {
    return hex(c).toStdString();
}

} // namespace sorvek::test
