#pragma once

#include <QWidget>

namespace sorvek {

// The toolbar's detail: accent text on a capsule washed with the accent. Narrower than its
// text, it ends in "…" and its hover shows the whole text.
class DetailChip : public QWidget {
    Q_OBJECT
public:
    explicit DetailChip(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    // The text as drawn at the chip's width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncToolTip();

    QString text_;
};

} // namespace sorvek
