#include "Views/Start/DropStrip.h"

#include "Utilities/L10n.h"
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

DropStrip::DropStrip(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setFixedHeight(48);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    surface_ = new RoundedSurface(10, {});
    outer->addWidget(surface_);
    auto* row = new QHBoxLayout(surface_);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    symbol_ = new SymbolView(QStringLiteral("folder.badge.plus"), 16, ToneLabel::secondary());
    label_ = new ToneLabel(QString(), TextStyle::callout(), ToneLabel::secondary());
    row->addWidget(symbol_);
    row->addWidget(label_, 1);
    setTargeted(false);
}

QString DropStrip::text() const {
    return label_->text();
}

void DropStrip::setTargeted(bool targeted) {
    targeted_ = targeted;
    symbol_->setSymbol(targeted ? QStringLiteral("arrow.down.doc.fill")
                                : QStringLiteral("folder.badge.plus"));
    label_->setText(targeted ? L("松开即可开始扫描") : L("或把文件夹从 Finder 拖到这个窗口里"));
    const auto tone = targeted ? ToneLabel::accent() : ToneLabel::secondary();
    symbol_->setTone(tone);
    label_->setTone(tone);
    surface_->setFill(targeted ? ToneLabel::of(Palette::accentWash)
                               : ToneLabel::of(Palette::panel));
    surface_->setBorder(targeted ? ToneLabel::of(Palette::accent) : ToneLabel::of(Palette::border),
                        1.2);
    if (targeted)
        surface_->setSolid();
    else
        surface_->setDashes(6, 4);
}

std::vector<std::string> DropStrip::localPaths(const QMimeData* mime) {
    std::vector<std::string> out;
    if (!mime || !mime->hasUrls())
        return out;
    for (const QUrl& url : mime->urls()) {
        // Only file: URLs without a host name a path on this machine.
        if (!url.isLocalFile() || !url.host().isEmpty())
            continue;
        const QString path = url.toLocalFile();
        if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
            continue;
        out.push_back(QFile::encodeName(path).toStdString());
    }
    return out;
}

bool DropStrip::acceptDrop(const QMimeData* mime) {
    setTargeted(false);
    const std::vector<std::string> paths = localPaths(mime);
    if (paths.empty())
        return false;
    emit dropped(paths.front());
    return true;
}

void DropStrip::dragEnterEvent(QDragEnterEvent* event) {
    if (localPaths(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void DropStrip::dragLeaveEvent(QDragLeaveEvent* event) {
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void DropStrip::dropEvent(QDropEvent* event) {
    if (acceptDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace sorvek
