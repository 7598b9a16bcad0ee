#pragma once

#include <QEasingCurve>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace sorvek {

class EasedLevel;

// Holds one content widget that unfolds and folds away: the panel is as tall as the content
// times how far it is open, and the content fades with it (and, when it slides, comes down
// from the panel's top edge). Folded away, the panel hides.
class FoldPanel : public QWidget {
    Q_OBJECT
public:
    FoldPanel(int milliseconds, const QEasingCurve& curve, bool slides, QWidget* parent = nullptr);

    // The panel takes the widget; a previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    bool isOpen() const;
    // Eased while shown and motion is allowed.
    void setOpen(bool open);
    // At once.
    void jumpOpen(bool open);
    // 0 folded, 1 open.
    qreal level() const;
    bool isMoving() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    void levelChanged(qreal level);
    // Folded away completely.
    void folded();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight(int width) const;
    void apply();

    EasedLevel* level_;
    bool slides_;
    QWidget* content_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
};

} // namespace sorvek
