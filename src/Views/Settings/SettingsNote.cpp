/*
 * Makes the help label. Its Minimum vertical policy lets it grow to its wrapped height but never
 * shrink below it.
 */
#include "Views/Settings/SettingsNote.h"

#include "Views/Settings/SettingsTab.h"

#include <QLabel>

namespace sorvek {

QLabel* note(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(SettingsTab::font(11));
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

} // namespace sorvek
