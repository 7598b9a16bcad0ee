#pragma once

#include <QPushButton>

namespace sorvek {

// A push button of the framework's style whose text keeps the same room from the button's
// sides whatever its script: the style's own margin leaves Chinese, whose glyphs fill their
// whole advance, touching the frame.
class PaddedPushButton : public QPushButton {
    Q_OBJECT
public:
    // Between the text's advance and the button's frame, on each side.
    static constexpr int kPadding = 12;

    explicit PaddedPushButton(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace sorvek
