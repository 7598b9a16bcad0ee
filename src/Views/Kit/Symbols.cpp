/*
 * Maps interface symbol names to SVG icons in the application's resources, renders each into a
 * square image tinted with one colour, and keeps the results in a shared cache keyed by name,
 * colour and pixel size. paint takes the painter's device scale from deviceScale and gets the
 * image from image, which renders only on a cache miss, then draws it centred. resourcePath scans
 * the table in order, so each lookup costs one pass over it.
 */
#include "Views/Kit/Symbols.h"

#include "Utilities/SharedCache.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace sorvek {

namespace {

// Symbol names of the interface and the icon drawn for each. Add a row and its SVG under
// resources/icons/ to introduce a symbol.
struct Entry {
    const char* name;
    const char* file;
};
// Some rows share one icon file, such as gear-fill, cube-fill, app-window and wrench; since lookup
// stops at the first matching name, a repeated name would only ever reach its first row.
constexpr Entry kSymbols[] = {
    {"folder.fill", "folder-fill"},
    {"app.fill", "app-window-fill"},
    {"ellipsis.circle.fill", "dots-three-circle-fill"},
    {"square.grid.2x2.fill", "squares-four-fill"},
    {"photo.fill", "image-fill"},
    {"film.fill", "film-strip-fill"},
    {"gearshape.fill", "gear-fill"},
    {"doc.fill", "file-fill"},
    {"hammer.fill", "hammer-fill"},
    {"doc.zipper", "file-zip"},
    {"shippingbox.fill", "package-fill"},
    {"sparkles", "sparkle-fill"},
    {"viewfinder", "scan"},
    {"internaldrive", "hard-drive"},
    {"externaldrive", "hard-drives"},
    {"dot.radiowaves.left.and.right", "broadcast"},
    {"macwindow", "app-window"},
    {"gearshape", "gear"},
    {"rectangle.portrait.and.arrow.right", "sign-out"},
    {"wrench.and.screwdriver", "wrench"},
    {"checkmark.circle.fill", "check-circle-fill"},
    {"exclamationmark.triangle.fill", "warning-fill"},
    {"chart.pie.fill", "chart-pie-slice-fill"},
    {"chevron.left", "caret-left"},
    {"chevron.right", "caret-right"},
    {"folder", "folder"},
    {"magnifyingglass", "magnifying-glass"},
    {"xmark.circle.fill", "x-circle-fill"},
    {"arrow.up.forward.app", "arrow-square-out"},
    {"arrow.down.right.circle", "arrow-circle-down-right"},
    {"eye", "eye"},
    {"trash", "trash"},
    {"info.circle", "info"},
    {"lightbulb.fill", "lightbulb-fill"},
    {"music.note", "music-note-fill"},
    {"chevron.left.forwardslash.chevron.right", "code"},
    {"archivebox.fill", "archive-fill"},
    {"doc", "file"},
    {"paintbrush.fill", "paint-brush-fill"},
    {"message.fill", "chat-circle-fill"},
    {"globe", "globe"},
    {"chart.bar.xaxis", "chart-bar"},
    {"doc.text.magnifyingglass", "file-magnifying-glass"},
    {"scope", "crosshair"},
    // Start page, scanning screen and onboarding.
    {"arrow.down.doc.fill", "file-arrow-down-fill"},
    {"folder.badge.plus", "folder-plus"},
    {"arrow.up.right", "arrow-up-right"},
    {"bolt.fill", "lightning-fill"},
    {"arrow.clockwise", "arrow-clockwise"},
    {"clock.badge", "clock-countdown"},
    {"xmark", "x"},
    {"lightbulb", "lightbulb"},
    {"rectangle.split.3x3.fill", "grid-nine-fill"},
    {"arrow.uturn.backward.circle.fill", "arrow-counter-clockwise"},
    {"externaldrive.badge.person.crop", "hard-drives-fill"},
    {"externaldrive.badge.minus", "eject"},
    {"slider.horizontal.3", "sliders-horizontal"},
    {"house.fill", "house-fill"},
    {"arrow.down.circle.fill", "arrow-circle-down-fill"},
    {"photo.fill.on.rectangle.fill", "images-fill"},
    // Cleanup screens.
    {"leaf.arrow.triangle.circlepath", "recycle"},
    {"checkmark.seal.fill", "seal-check-fill"},
    {"checkmark.shield.fill", "shield-check-fill"},
    {"checkmark.shield", "shield-check"},
    {"eye.fill", "eye-fill"},
    {"eye.slash", "eye-slash"},
    {"square", "square"},
    {"minus.square.fill", "minus-square-fill"},
    {"checkmark.square.fill", "check-square-fill"},
    {"arrow.turn.down.right", "arrow-elbow-down-right"},
    {"iphone", "device-mobile-fill"},
    {"tray.full.fill", "tray-fill"},
    {"clock.badge.xmark", "clock-countdown-fill"},
    {"shippingbox", "package"},
    {"cube.box.fill", "cube-fill"},
    {"cube.fill", "cube-fill"},
    {"gearshape.2.fill", "gear-fill"},
    {"wrench.and.screwdriver.fill", "wrench"},
    {"terminal.fill", "terminal-window-fill"},
    {"questionmark.app.dashed", "app-window"},
    {"checkmark", "check-bold"},
    {"exclamationmark", "exclamation-mark-bold"},
    {"calendar.badge.clock", "calendar-check"},
    {"lock.doc", "file-lock"},
    {"tray", "tray"},
    {"exclamationmark.triangle", "warning"},
    {"plus", "plus"},
    {"square.grid.2x2", "squares-four"},
    {"list.number", "list-numbers"},
    {"play.fill", "play-fill"},
    {"pause.fill", "pause-fill"},
};

// Built on the first call, and C++ makes that first construction thread-safe. The 512 is the size
// SharedCache is given.
SharedCache<QString, QImage>& symbolCache() {
    static SharedCache<QString, QImage> c(512);
    return c;
}

} // namespace

// Comparing with QLatin1String avoids building a QString per row; an unknown or empty name falls
// through to an empty path, which image and has treat as unknown.
QString Symbols::resourcePath(const QString& name) {
    for (const Entry& e : kSymbols)
        if (name == QLatin1String(e.name))
            return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(e.file));
    return {};
}

QImage Symbols::image(const QString& name, const QColor& color, qreal side, qreal dpr) {
    const QString path = resourcePath(name);
    if (path.isEmpty() || side <= 0)
        return {};
    dpr = dpr > 0 ? dpr : 1;
    // Rounded up and at least 1: side 15.6 at ratio 2 is 31.2, so the image is 32 pixels square.
    const int pixels = qMax(1, int(std::ceil(side * dpr)));
    // The colour enters as eight hex digits of ARGB, so opaque black folder.fill at 32 pixels is
    // keyed 'folder.fill|ff000000|32'.
    const QString key =
        QStringLiteral("%1|%2|%3").arg(name).arg(color.rgba(), 8, 16, QChar('0')).arg(pixels);
    if (auto hit = symbolCache().find(key))
        return *hit;

    QImage img(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is given its ratio, stored and
        // returned.
        QSvgRenderer renderer(path);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, pixels, pixels));
        // Keep the shape's coverage, take the colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(img.rect(), color);
    }
    // pixels / side makes the image report `side` logical pixels: 32 pixels over side 15.6 gives
    // about 2.05, not 2.
    img.setDevicePixelRatio(qreal(pixels) / side);

    symbolCache().insert(key, img);
    return img;
}

qreal Symbols::deviceScale(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    // Length of the transform's first column, the horizontal scale whatever the rotation, so a
    // painter scaled by 2 gives 2.
    const qreal scale = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
    qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The larger of transform scale and device ratio, never below 1, so a shrinking painter still
    // renders at 1x.
    return qMax<qreal>(1.0, qMax(scale, dpr));
}

void Symbols::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                    qreal side) {
    const QImage img = image(name, color, side, deviceScale(painter));
    if (img.isNull())
        return;
    // The square is centred on rect whatever rect's own size; the image's ratio lets drawImage fit
    // its pixels into it.
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, img);
    painter.restore();
}

} // namespace sorvek
