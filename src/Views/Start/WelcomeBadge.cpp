/*
 * Paints a fixed 96 by 96 widget as an antialiased disc. The disc is filled with a diagonal
 * gradient from the accent colour to the same colour at 70% opacity, and a white pie symbol is
 * drawn over it.
 */
#include "Views/Start/WelcomeBadge.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"

#include <QLinearGradient>
#include <QPainter>

namespace sorvek {

WelcomeBadge::WelcomeBadge(QWidget* parent) : QWidget(parent) {
    setFixedSize(96, 96);
    // A translucent background lets whatever lies under the widget show in the corners outside the
    // disc.
    setAttribute(Qt::WA_TranslucentBackground);
}

void WelcomeBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = SystemColors::accent(Appearance::resolve(this));
    QColor faded = accent;
    faded.setAlphaF(0.7f);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, accent);
    gradient.setColorAt(1, faded);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(QRectF(rect()));
    Symbols::paint(p, QRectF(rect()), QStringLiteral("chart.pie.fill"), Qt::white,
                   Symbols::sideForFontSize(44));
}

} // namespace sorvek
