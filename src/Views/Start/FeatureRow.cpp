/*
 * Builds one onboarding feature row: a 34-pixel rounded tile holding a 20-point symbol in the full
 * tint, beside a column with a wrapping demi-bold title and a wrapping secondary-toned detail
 * line.
 */
#include "Views/Start/FeatureRow.h"

#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sorvek {

FeatureRow::FeatureRow(const QString& icon, const QColor& tint, const QString& title,
                       const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    // setAlphaF replaces the tint's alpha, so the tile's wash is always 14% strong, however opaque
    // the tint is.
    QColor wash = tint;
    wash.setAlphaF(0.14f);
    auto* tile = new RoundedSurface(8, ToneLabel::fixed(wash));
    tile->setFixedSize(34, 34);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new SymbolView(icon, 20, ToneLabel::fixed(tint)), 0, Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new ToneLabel(title, SystemFont::make(15, QFont::DemiBold), ToneLabel::label());
    head->setWordWrap(true);
    texts->addWidget(head);
    auto* detail = new ToneLabel(subtitle, TextStyle::callout(), ToneLabel::secondary());
    detail->setWordWrap(true);
    texts->addWidget(detail);
    // Stretch 1 gives the text column all width beyond the fixed tile, so the labels wrap instead
    // of widening the row.
    row->addLayout(texts, 1);
}

} // namespace sorvek
