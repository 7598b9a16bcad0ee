#pragma once

#include <QAbstractButton>

namespace sorvek {

// A link-style text button in the accent colour.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    LinkButton(const QString& text, qreal pixelSize, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvek
