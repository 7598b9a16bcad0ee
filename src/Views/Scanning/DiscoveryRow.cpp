/*
 * Lays out one row for a found file: a green size, a middle-elided path, a reveal button that
 * shows only while the pointer is over the row, and a relative age. The age is recomputed by
 * setNow against a time passed in from outside. Both the button and a left double click emit
 * revealRequested with the stored path.
 */
#include "Views/Scanning/DiscoveryRow.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace sorvek {

DiscoveryRow::DiscoveryRow(const ScanDiscovery& discovery, Date now, QWidget* parent)
    : QWidget(parent), discovery_(discovery) {
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(12);
    // Fixed at 92 wide and elided at the right, so the sizes of all rows line up.
    auto* size =
        new ToneLabel(QStringLiteral("+ ") + Formatting::bytes(discovery.size),
                      TextStyle::monospaced(12, QFont::Medium), ToneLabel::of(Palette::success));
    size->setFixedWidth(92);
    size->setElideMode(Qt::ElideRight);
    row->addWidget(size);
    auto* path = new ToneLabel(discovery.path, TextStyle::monospaced(10), ToneLabel::label());
    path->setElideMode(Qt::ElideMiddle);
    // An Ignored horizontal policy lets the path shrink to any room left; middle eliding keeps
    // both the start of the path and the file's name.
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(path, 1);
    // Tops the spacing up to 8 between path and button; with spacing 12 this adds nothing.
    row->addSpacing(8 - row->spacing() > 0 ? 8 - row->spacing() : 0);
    reveal_ = new PlainButton(QString(), SystemFont::make(11), ToneLabel::secondary());
    reveal_->setSymbol(QStringLiteral("arrow.up.forward.app"), 11);
    // Escaped so the tooltip's text is not read as markup.
    reveal_->setToolTip(L("在 Finder 中显示").toHtmlEscaped());
    // Starts with its content at opacity 0; setHovering raises it to 1.
    reveal_->setContentOpacity(0);
    row->addWidget(reveal_);
    age_ = new ToneLabel(QString(), TextStyle::caption(), ToneLabel::tertiary());
    row->addWidget(age_);
    setNow(now);
    connect(reveal_, &QAbstractButton::clicked, this,
            [this] { emit revealRequested(discovery_.path); });
}

void DiscoveryRow::setNow(Date now) {
    const QString age = Formatting::relativeTime(discovery_.date, now);
    // Sets the text only when the wording changes, so repeated calls to setNow do not redo the
    // label.
    if (age_->text() != age)
        age_->setText(age);
}

void DiscoveryRow::setHovering(bool hovering) {
    hovering_ = hovering;
    reveal_->setContentOpacity(hovering ? 1 : 0);
}

void DiscoveryRow::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void DiscoveryRow::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

void DiscoveryRow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left double click reveals the file; other buttons do nothing here.
    if (event->button() == Qt::LeftButton)
        emit revealRequested(discovery_.path);
}

} // namespace sorvek
