/*
 * Maps each storage category to the symbol name it is drawn with. `other`, and any value outside
 * the listed cases, reaches the box symbol returned after the switch.
 */
#include "Views/Kit/CategorySymbol.h"

namespace sorvek {

QString CategorySymbol::of(StorageCategory category) {
    switch (category) {
    case StorageCategory::apps:
        return QStringLiteral("square.grid.2x2.fill");
    case StorageCategory::photos:
        return QStringLiteral("photo.fill");
    case StorageCategory::videos:
        return QStringLiteral("film.fill");
    case StorageCategory::system:
        return QStringLiteral("gearshape.fill");
    case StorageCategory::documents:
        return QStringLiteral("doc.fill");
    case StorageCategory::developer:
        return QStringLiteral("hammer.fill");
    case StorageCategory::archives:
        return QStringLiteral("doc.zipper");
    case StorageCategory::other:
        break;
    }
    return QStringLiteral("shippingbox.fill");
}

} // namespace sorvek
