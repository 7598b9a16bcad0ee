#pragma once

#include "Views/Kit/SorvekButtonStyle.h"

#include <QAbstractButton>

namespace sorvek {

class EasedLevel;

// A large action button of the start page in the shared button look: a symbol, a title and
// an optional second line.
class PrimaryActionButton : public QAbstractButton {
    Q_OBJECT
public:
    PrimaryActionButton(const QString& symbol, qreal symbolSize, const QString& title,
                        const QFont& titleFont, bool primary, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    QString subtitle() const { return subtitle_; }
    bool isPrimary() const { return style_.primary(); }
    void setMinimumContentWidth(qreal width);
    // 0 released … 1 pressed, as drawn now.
    qreal pressProgress() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF contentSize() const;

    SorvekButtonStyle style_;
    QString symbol_;
    qreal symbolSize_;
    QFont titleFont_;
    QString subtitle_;
    qreal minContentWidth_ = 0;
    EasedLevel* press_;
};

} // namespace sorvek
