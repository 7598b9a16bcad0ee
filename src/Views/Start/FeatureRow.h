#pragma once

#include <QColor>
#include <QWidget>

namespace sorvek {

// One feature of the onboarding: a tinted symbol tile beside a title and a line of detail.
class FeatureRow : public QWidget {
    Q_OBJECT
public:
    FeatureRow(const QString& icon, const QColor& tint, const QString& title,
               const QString& subtitle, QWidget* parent = nullptr);
};

} // namespace sorvek
