/*
 * Provides a drop target on the start page that accepts drags carrying at least one absolute local
 * file path. Being targeted swaps the symbol, the text and a dashed or solid border at once. The
 * colours ease between rest and accent tones through an EasedLevel over 150 ms, and applyColors
 * rebuilds the blended tones on every level change. A drop emits only the first usable path, via
 * dropped.
 */
#include "Views/Start/DropStrip.h"

#include "Utilities/L10n.h"
#include "Views/Kit/EasedLevel.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMimeData>
#include <QUrl>

namespace sorvek {

namespace {
constexpr int kChangeMs = 150;
} // namespace

DropStrip::DropStrip(QWidget* parent)
    : QWidget(parent), level_(new EasedLevel(kChangeMs, Motion::easeOut(), this)) {
    setAcceptDrops(true);
    setFixedHeight(48);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Radius 10; the surface is reparented to the strip when the layout adds it.
    surface_ = new RoundedSurface(10, {});
    outer->addWidget(surface_);
    auto* row = new QHBoxLayout(surface_);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    symbol_ = new SymbolView(QStringLiteral("folder.badge.plus"), 16, ToneLabel::secondary());
    label_ = new ToneLabel(QString(), TextStyle::callout(), ToneLabel::secondary());
    row->addWidget(symbol_);
    row->addWidget(label_, 1);
    connect(level_, &EasedLevel::valueChanged, this, [this] { applyColors(); });
    // Sets the resting symbol, text, dashes and colours before anything is shown.
    setTargeted(false);
}

qreal DropStrip::targetLevel() const {
    return level_->value();
}

QString DropStrip::text() const {
    return label_->text();
}

void DropStrip::setTargeted(bool targeted) {
    targeted_ = targeted;
    // Symbol, words and the solid or dashed line change at once; the colours ease.
    symbol_->setSymbol(targeted ? QStringLiteral("arrow.down.doc.fill")
                                : QStringLiteral("folder.badge.plus"));
    label_->setText(targeted ? L("松开即可开始扫描") : L("或把文件夹从 Finder 拖到这个窗口里"));
    if (targeted)
        surface_->setSolid();
    else
        surface_->setDashes(6, 4);
    level_->setTarget(targeted ? 1 : 0);
    applyColors();
}

void DropStrip::applyColors() {
    const qreal t = level_->value();
    // Each resulting Tone still takes the colour scheme. It blends the two base tones at the level
    // captured now, so a scheme change keeps the current mix; at t = 0.5 it sits halfway.
    const auto between = [t](ToneLabel::Tone rest, ToneLabel::Tone targeted) -> ToneLabel::Tone {
        return [rest, targeted, t](ColorScheme scheme) {
            return Motion::blend(rest(scheme), targeted(scheme), t);
        };
    };
    const auto tone = between(ToneLabel::secondary(), ToneLabel::accent());
    symbol_->setTone(tone);
    label_->setTone(tone);
    // The fill eases from panel to accent wash and the border from the border colour to accent, at
    // width 1.2.
    surface_->setFill(between(ToneLabel::of(Palette::panel), ToneLabel::of(Palette::accentWash)));
    surface_->setBorder(between(ToneLabel::of(Palette::border), ToneLabel::of(Palette::accent)),
                        1.2);
}

std::vector<std::string> DropStrip::localPaths(const QMimeData* mime) {
    std::vector<std::string> out;
    // A null payload or one without URLs yields an empty list, which both drag handlers treat as
    // refusal.
    if (!mime || !mime->hasUrls())
        return out;
    for (const QUrl& url : mime->urls()) {
        // Only file: URLs without a host name a path on this machine.
        if (!url.isLocalFile() || !url.host().isEmpty())
            continue;
        const QString path = url.toLocalFile();
        // A path must also be absolute to be kept.
        if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
            continue;
        out.push_back(QFile::encodeName(path).toStdString());
    }
    return out;
}

bool DropStrip::acceptDrop(const QMimeData* mime) {
    // The highlight is cleared first, so the strip returns to rest even when the drop is refused.
    setTargeted(false);
    const std::vector<std::string> paths = localPaths(mime);
    if (paths.empty())
        return false;
    // Only the first path is used; any further dropped items are ignored.
    emit dropped(paths.front());
    return true;
}

void DropStrip::dragEnterEvent(QDragEnterEvent* event) {
    // The same filter as the drop: a drag with no usable path is not highlighted, and the drop is
    // refused.
    if (localPaths(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void DropStrip::dragLeaveEvent(QDragLeaveEvent* event) {
    // Leaving without dropping restores the resting look.
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void DropStrip::dropEvent(QDropEvent* event) {
    // Accepted only when a path was actually emitted.
    if (acceptDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace sorvek
