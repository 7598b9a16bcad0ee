#pragma once

namespace sorvek {

// The light or dark set of drawing values a view paints with.
enum class ColorScheme { light, dark };

} // namespace sorvek
