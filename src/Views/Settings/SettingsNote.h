#pragma once

#include <QString>

class QLabel;

namespace sorvek {

// The small help line under a settings control: wraps onto as many lines as it needs and is
// never cut off. Shows the text as given.
QLabel* note(const QString& text);

} // namespace sorvek
