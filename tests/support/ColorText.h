#pragma once

#include <QColor>
#include <QString>

namespace sorvek::test {

// A colour with its alpha as text, so a failed comparison prints something readable.
inline QString hex(const QColor& c) {
    return c.name(QColor::HexArgb);
}

} // namespace sorvek::test
