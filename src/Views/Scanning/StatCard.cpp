#include "Views/Scanning/StatCard.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace sorvek {

StatCard::StatCard(const QString& title, const QString& value, const QString& unit, QWidget* parent)
    : QWidget(parent) {
    setMinimumWidth(10);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* caption = new ToneLabel(title, TextStyle::caption(), ToneLabel::secondary());
    caption->setElideMode(Qt::ElideRight);
    column->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    value_ = new ToneLabel(QString(), TextStyle::digits(22, QFont::DemiBold), ToneLabel::label());
    unit_ = new ToneLabel(QString(), TextStyle::callout(), ToneLabel::secondary());
    row->addWidget(value_, 0, Qt::AlignBaseline);
    row->addWidget(unit_, 0, Qt::AlignBaseline);
    row->addStretch(1);
    column->addLayout(row);
    setValue(value, unit);
}

void StatCard::setValue(const QString& value, const QString& unit) {
    if (value_->text() != value)
        value_->setText(value);
    if (unit_->text() != unit)
        unit_->setText(unit);
    unit_->setVisible(!unit.isEmpty());
}

QString StatCard::value() const {
    return value_->text();
}

QString StatCard::unit() const {
    return unit_->text();
}

bool StatCard::showsUnit() const {
    return !unit_->isHidden();
}

void StatCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = Appearance::resolve(this);
    p.setPen(QPen(Palette::border.resolve(s), 1));
    p.setBrush(Palette::card.resolve(s));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

} // namespace sorvek
