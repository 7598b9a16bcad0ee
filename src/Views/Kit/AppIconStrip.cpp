/*
 * Shows up to `limit` application icons as an overlapping row. It takes whatever FileIcons already
 * has cached at construction and, from the first show on, loads the rest one path at a time. Each
 * load run carries a token, so a later setPaths makes the callbacks of the earlier run stop.
 * setIcons replaces the whole row, asks for a new layout and emits iconsChanged.
 */
#include "Views/Kit/AppIconStrip.h"

#include "Views/Kit/FileIcons.h"

#include <QPainter>

#include <cmath>

namespace sorvek {

AppIconStrip::AppIconStrip(std::vector<std::string> paths, qreal size, int limit, QWidget* parent)
    : QWidget(parent), paths_(std::move(paths)), size_(size), limit_(limit) {
    setAttribute(Qt::WA_TranslucentBackground);
    for (const auto& p : wanted())
        if (QImage img = FileIcons::cached(p); !img.isNull())
            icons_.push_back(img);
}

std::vector<std::string> AppIconStrip::wanted() const {
    // A negative limit counts as zero, which leaves the row empty. Five paths with a limit of 3
    // give the first three.
    const size_t n = std::min(paths_.size(), size_t(std::max(limit_, 0)));
    return {paths_.begin(), paths_.begin() + qsizetype(n)};
}

void AppIconStrip::setPaths(std::vector<std::string> paths) {
    if (paths == paths_)
        return;
    paths_ = std::move(paths);
    // Before the first show only paths_ changes; showEvent starts the first load.
    if (started_)
        startLoad();
}

void AppIconStrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        startLoad();
    }
}

void AppIconStrip::startLoad() {
    // Bumping the token orphans any chain still waiting on an icon for the previous paths.
    const quint64 token = ++loadToken_;
    std::vector<QImage> found;
    bool all = true;
    for (const auto& p : wanted()) {
        QImage img = FileIcons::cached(p);
        if (img.isNull())
            all = false;
        else
            found.push_back(img);
    }
    // Cached icons show at once, and if every wanted path was cached no loading starts.
    setIcons(found);
    if (all)
        return;
    // The chain restarts from the first path with an empty list, so the finished row keeps path
    // order.
    loadNext(token, 0, {});
}

void AppIconStrip::loadNext(quint64 token, size_t index, std::vector<QImage> found) {
    if (token != loadToken_)
        return;
    const auto paths = wanted();
    if (index >= paths.size()) {
        setIcons(std::move(found));
        return;
    }
    if (QImage img = FileIcons::cached(paths[index]); !img.isNull()) {
        found.push_back(img);
        loadNext(token, index + 1, std::move(found));
        return;
    }
    // One request at a time: the callback continues with the next index. A path whose icon stays
    // null is dropped, and the row closes up.
    FileIcons::icon(paths[index], this, [this, token, index, found](LoadedIcon loaded) mutable {
        if (!loaded.image.isNull())
            found.push_back(loaded.image);
        loadNext(token, index + 1, std::move(found));
    });
}

void AppIconStrip::setIcons(std::vector<QImage> icons) {
    icons_ = std::move(icons);
    updateGeometry();
    update();
    emit iconsChanged();
}

QSize AppIconStrip::sizeHint() const {
    const qreal n = qreal(icons_.size());
    // Each icon after the first adds 84 % of a side. Three 32-pixel icons give 32·3 − 0.16·32·2 =
    // 85.76, rounded up to 86.
    const qreal width = n < 1 ? 0 : size_ * n - 0.16 * size_ * (n - 1);
    return {int(std::ceil(width)), int(std::ceil(size_))};
}

void AppIconStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal step = size_ * (1 - 0.16);
    const qreal y = (height() - size_) / 2;
    // The first icon lies on top: paint from the last to the first.
    for (size_t i = icons_.size(); i-- > 0;)
        p.drawImage(QRectF(step * qreal(i), y, size_, size_), icons_[i]);
}

} // namespace sorvek
