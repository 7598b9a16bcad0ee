/*
 * Picks the application font family for the interface language. It asks fontconfig to sort the
 * desktop's general font family under a language tag, then takes the first sorted face that covers
 * Latin, has or lacks Chinese as the language needs, and is also known to Qt's font database.
 * apply reads the system general font, puts that family into it when one is found, and installs
 * the result application-wide. When the search finds nothing, the desktop font stays as it is.
 */
#include "Views/Kit/AppFont.h"

#include "Utilities/L10n.h"

#include <QApplication>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace sorvek {

namespace {

// A character only faces with Chinese have.
constexpr FcChar32 kHan = 0x6587; // 文

// Deleters let unique_ptr destroy the fontconfig pattern and font set on every return path, the
// early returns included.
struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The first family, in the order the desktop's font configuration sorts `family` for
// `lang`, whose coverage of Chinese is `withHan`.
QString firstFamily(const QString& family, const char* lang, bool withHan) {
    std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // Configuration and default substitution fill in the pattern as for a real match request, so
    // the sort follows the desktop's own font rules for this family and language.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // With trim off, FcFontSort returns every font ordered by closeness. A null set means no sort
    // was possible, and the caller keeps the desktop font.
    std::unique_ptr<FcFontSet, FontSetFree> sorted(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return {};
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcCharSet* chars = nullptr;
        FcChar8* found = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch ||
            FcPatternGetString(font, FC_FAMILY, 0, &found) != FcResultMatch)
            continue;
        // For "en", withHan is false, so a face holding the Han character is skipped even when it
        // sorts first. For "zh-cn", a face lacking it is skipped. Both cases require 'A', so the
        // face also draws Latin text.
        if (bool(FcCharSetHasChar(chars, kHan)) != withHan || !FcCharSetHasChar(chars, 'A'))
            continue;
        const QString candidate = QString::fromUtf8(reinterpret_cast<const char*>(found));
        // A family that fontconfig lists but Qt's database lacks is passed over and the search
        // goes on down the sorted list.
        if (QFontDatabase::hasFamily(candidate))
            return candidate;
    }
    return {};
}

} // namespace

QStringList AppFont::families(const QString& language) {
    const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QString family;
    // "zh-Hant" maps to the zh-tw tag and any other zh language, such as "zh-Hans", to zh-cn.
    // Every other language searches under "en" for a face without Chinese.
    if (language.startsWith(QLatin1String("zh")))
        family =
            firstFamily(desktop, language == QLatin1String("zh-Hant") ? "zh-tw" : "zh-cn", true);
    else
        family = firstFamily(desktop, "en", false);
    return family.isEmpty() ? QStringList() : QStringList{family};
}

QString AppFont::interfaceLanguage() {
    return AppLocale::shownLanguage();
}

void AppFont::apply() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QStringList chosen = families(interfaceLanguage());
    if (!chosen.isEmpty())
        font.setFamilies(chosen);
    QApplication::setFont(font);
}

} // namespace sorvek
