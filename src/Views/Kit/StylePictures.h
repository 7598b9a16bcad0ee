#pragma once

namespace sorvek::StylePictures {

// The style draws buttons, frames and scroll bars once into pictures that it keeps in the
// application's pixmap cache, keyed by the drawing widget's palette. Qt gives every widget a
// palette key of its own, so no other widget ever draws with those pictures, and they stay after
// their widget is gone until the cache's limit (10 MB). Called where a window, a dialog or a
// screen goes away, so that what it drew goes with it; what is still shown draws its own again
// at its next paint.
void letGo();

} // namespace sorvek::StylePictures
