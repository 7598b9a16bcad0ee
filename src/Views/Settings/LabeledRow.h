#pragma once

#include <QWidget>

class QLabel;
class QLayout;
class QVBoxLayout;

namespace sorvek {

// One settings row: the label, right-aligned in a 100-wide column (it wraps there rather
// than pushing the content aside), then the content column, 6 between its items.
class LabeledRow : public QWidget {
public:
    static constexpr int kLabelWidth = 100;
    // What is left of a tab for the content: 540 less the insets, the label and the gap.
    static constexpr int kContentWidth = 540 - 2 * 20 - kLabelWidth - 16;

    explicit LabeledRow(const QString& label, QWidget* parent = nullptr);

    // Controls of their own size (pickers) pass Qt::AlignLeft; the rest take the full width.
    void addWidget(QWidget* widget, Qt::Alignment alignment = {});
    void addLayout(QLayout* layout);
    QLabel* label() const { return label_; }
    QVBoxLayout* content() const { return content_; }

private:
    QLabel* label_;
    QVBoxLayout* content_;
};

} // namespace sorvek
