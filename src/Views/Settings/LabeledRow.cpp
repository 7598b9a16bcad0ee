#include "Views/Settings/LabeledRow.h"

#include "Views/Settings/SettingsTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace sorvek {

LabeledRow::LabeledRow(const QString& label, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label)), content_(new QVBoxLayout) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(SettingsTab::font(13));
    label_->setForegroundRole(QPalette::PlaceholderText);
    label_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label_->setWordWrap(true);
    label_->setFixedWidth(kLabelWidth);
    // Lines the label up with the first line of the content's text.
    label_->setContentsMargins(0, 3, 0, 0);
    row->addWidget(label_, 0, Qt::AlignTop);
    content_->setSpacing(6);
    content_->setContentsMargins(0, 0, 0, 0);
    row->addLayout(content_, 1);
}

void LabeledRow::addWidget(QWidget* widget, Qt::Alignment alignment) {
    // A wrapping text measures its height at the column's real width, so no slack is left.
    if (auto* text = qobject_cast<QLabel*>(widget); text && text->wordWrap())
        text->setFixedWidth(kContentWidth);
    content_->addWidget(widget, 0, alignment);
}

void LabeledRow::addLayout(QLayout* layout) {
    content_->addLayout(layout);
}

} // namespace sorvek
