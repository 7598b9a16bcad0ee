/*
 * Shows one path's icon in a fixed square widget. The constructor only takes an image already in
 * the cache; the first show starts a real load, and after that every path change reloads at once.
 * Loads go through FileIcons and answer on the main thread, and a counter token drops answers for
 * paths since replaced. setImage can swap the generic file icon for null, and it repaints and
 * emits only on a real change. The static paint draws the image or, when it is null, a badge or a
 * symbol.
 */
#include "Views/Kit/FileIconView.h"

#include "Views/Kit/FileIcons.h"
#include "Views/Kit/SorvekIconBadge.h"
#include "Views/Kit/Symbols.h"

#include <QPainter>

#include <cmath>

namespace sorvek {

FileIconView::FileIconView(std::optional<std::string> path, QString fallbackSymbol,
                           QColor fallbackColor, qreal size, qreal symbolScale, bool badgedFallback,
                           QWidget* parent)
    : QWidget(parent), path_(std::move(path)), fallbackSymbol_(std::move(fallbackSymbol)),
      fallbackColor_(fallbackColor), size_(size), symbolScale_(symbolScale),
      badgedFallback_(badgedFallback) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The size is fixed from here on; a size of 20.3 is rounded up to a 21 × 21 square.
    setFixedSize(sizeHint());
    if (path_)
        image_ = FileIcons::cached(*path_);
}

QSize FileIconView::sizeHint() const {
    const int side = int(std::ceil(size_));
    return {side, side};
}

void FileIconView::setPath(std::optional<std::string> path) {
    if (path == path_)
        return;
    path_ = std::move(path);
    // Before the first show nothing is loaded: only a cached icon is taken, otherwise the fallback
    // is drawn.
    if (started_)
        startLoad();
    else
        setImage(path_ ? FileIcons::cached(*path_) : QImage());
}

void FileIconView::setFallbackSymbol(const QString& symbol) {
    if (symbol == fallbackSymbol_)
        return;
    fallbackSymbol_ = symbol;
    update();
}

void FileIconView::setSymbolForGenericIcon(bool symbol) {
    symbolForGenericIcon_ = symbol;
    if (symbol && FileIcons::isGenericFileIcon(image_))
        setImage({});
}

void FileIconView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        startLoad();
    }
}

void FileIconView::startLoad() {
    // For example, if load 3 answers after load 4 has begun, its token no longer matches and its
    // image is ignored.
    const quint64 token = ++loadToken_; // a newer path makes older loads stale
    if (!path_) {
        setImage({});
        return;
    }
    if (QImage hit = FileIcons::cached(*path_); !hit.isNull()) {
        setImage(hit);
        return;
    }
    // The cache missed, so the fallback shows until the queued load answers.
    setImage({}); // never keep the icon of an earlier path
    FileIcons::icon(*path_, this, [this, token](LoadedIcon loaded) {
        if (token == loadToken_)
            setImage(loaded.image);
    });
}

void FileIconView::setImage(const QImage& given) {
    const QImage image =
        symbolForGenericIcon_ && FileIcons::isGenericFileIcon(given) ? QImage() : given;
    // The same cache key and the same nullness mean the same picture, so nothing is repainted or
    // emitted.
    if (image.cacheKey() == image_.cacheKey() && image.isNull() == image_.isNull())
        return;
    image_ = image;
    update();
    emit imageChanged();
}

void FileIconView::paint(QPainter& painter, QPointF origin, const QImage& image,
                         const QString& fallbackSymbol, const QColor& fallbackColor, qreal size,
                         qreal symbolScale, bool badgedFallback) {
    const QRectF frame(origin, QSizeF(size, size));
    if (!image.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(frame, image);
        painter.restore();
    } else if (badgedFallback) {
        SorvekIconBadge::paint(painter, origin, fallbackSymbol, fallbackColor, size);
    } else {
        Symbols::paint(painter, frame, fallbackSymbol, fallbackColor,
                       Symbols::sideForFontSize(size * symbolScale));
    }
}

void FileIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QPointF(0, 0), image_, fallbackSymbol_, fallbackColor_, size_, symbolScale_,
          badgedFallback_);
}

} // namespace sorvek
