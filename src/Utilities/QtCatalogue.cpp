#include "Utilities/QtCatalogue.h"

#include "Utilities/L10n.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace sorvek::QtCatalogue {

namespace {
struct Installed {
    std::unique_ptr<QTranslator> translator;
    QPointer<QCoreApplication> in;
};

Installed& installed() {
    static Installed current;
    return current;
}
} // namespace

QString folder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString fileFor(const QString& language) {
    // Qt names its catalogues by territory: "zh-Hant" is zh_TW, "zh-Hans" zh_CN. A name the
    // folder lacks ("en_US") is tried without its territory by QTranslator::load.
    return QStringLiteral("qtbase_") + QLocale(language).name();
}

void follow() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto next = std::make_unique<QTranslator>();
    if (!next->load(fileFor(AppLocale::shownLanguage()), folder()))
        next.reset();
    Installed& current = installed();
    const bool sameApp = current.in == app;
    // The same catalogue again: no reason to make every widget retranslate.
    if (sameApp && current.translator && next && current.translator->filePath() == next->filePath())
        return;
    if (sameApp && current.translator)
        QCoreApplication::removeTranslator(current.translator.get());
    current.translator = std::move(next);
    current.in = app;
    if (current.translator)
        QCoreApplication::installTranslator(current.translator.get());
}

} // namespace sorvek::QtCatalogue
