#pragma once

#include <QString>

namespace sorvek {

// Qt's own texts (a text field's context menu, the folder chooser, standard buttons) in the
// interface language: Qt's catalogue for it ("qtbase_zh_TW.qm" from the system's Qt
// translations), installed beside ours.
namespace QtCatalogue {
// Installs the catalogue of AppLocale::shownLanguage() in place of the one before, so that Qt's
// widgets retranslate; nothing before the application object exists. Main thread.
void follow();
// The file for one of our languages, without ".qm" ("qtbase_zh_CN" for "zh-Hans", "qtbase_en"
// for "en").
QString fileFor(const QString& language);
// Where Qt keeps its catalogues.
QString folder();
} // namespace QtCatalogue

} // namespace sorvek
