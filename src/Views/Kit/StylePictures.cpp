/*
 * Empties the application's whole pixmap cache, dropping every cached picture at once.
 */
#include "Views/Kit/StylePictures.h"

#include <QPixmapCache>

namespace sorvek::StylePictures {

void letGo() {
    QPixmapCache::clear();
}

} // namespace sorvek::StylePictures
