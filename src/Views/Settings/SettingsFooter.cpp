/*
 * Builds the footer as a zero-margin column. First comes a plain horizontal rule in the Mid
 * palette role. Below it is a row padded 20 by 10, with the small placeholder-coloured note on the
 * left.
 */
#include "Views/Settings/SettingsFooter.h"

#include "Utilities/L10n.h"
#include "Views/Settings/SettingsTab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace sorvek {

SettingsFooter::SettingsFooter(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    column->addWidget(line);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 10, 20, 10);
    auto* text = new QLabel(L("所有更改自动保存"));
    text->setFont(SettingsTab::font(11));
    text->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(text);
    // The stretch takes the spare width, keeping the note at the left edge.
    row->addStretch(1);
    column->addLayout(row);
}

} // namespace sorvek
