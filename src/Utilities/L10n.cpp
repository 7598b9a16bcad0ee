#include "Utilities/L10n.h"

#include "Utilities/Formatting.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <atomic>
#include <map>

namespace sorvek {

namespace {

constexpr char kContext[] = "Sorvek";
constexpr char kSourceLanguage[] = "zh-Hans";
QString catalogueFolder() {
    return QStringLiteral(":/i18n");
}

class Catalogue;

// What the override says: follow the system, force a catalogue, or answer every key as is.
// The states are immutable and live for the whole process; switching is one atomic store of a
// pointer, so a lookup on any thread sees one whole state.
struct OverrideState {
    const Catalogue* catalogue = nullptr; // null: no forced catalogue
    bool returnKeyAsIs = false;
};

// One compiled catalogue (":/i18n/sorvek_zh_Hant.qm" is the language "zh-Hant"). Loaded once
// and never changed, so lookups from any thread only read it.
class Catalogue {
public:
    Catalogue(const QString& file, const QString& language) : language_(language) {
        loaded_ = translator_.load(file);
    }
    bool isLoaded() const { return loaded_; }
    const QString& language() const { return language_; }
    const OverrideState* forced() const { return &forced_; }
    // Null when the catalogue has no translation for the key. `count` picks the plural form
    // of a plural message; -1 for any other message.
    QString translate(const char* utf8Key, int count = -1) const {
        return translator_.translate(kContext, utf8Key, nullptr, count);
    }

private:
    QTranslator translator_;
    QString language_;
    OverrideState forced_{this, false};
    bool loaded_ = false;
};

// The catalogues are never destroyed, so no lookup running on another thread at exit can
// outlive them.
const std::map<QString, const Catalogue*>& catalogues() {
    static const std::map<QString, const Catalogue*> all = [] {
        std::map<QString, const Catalogue*> out;
        const QDir dir(catalogueFolder());
        const auto files = dir.entryList({QStringLiteral("sorvek_*.qm")}, QDir::Files);
        for (const QString& file : files) {
            QString language = file.mid(7, file.size() - 7 - 3);
            language.replace(u'_', u'-');
            auto* catalogue = new Catalogue(dir.filePath(file), language);
            if (catalogue->isLoaded())
                out.emplace(language, catalogue);
            else
                delete catalogue;
        }
        return out;
    }();
    return all;
}

const Catalogue* catalogue(const QString& language) {
    const auto& all = catalogues();
    auto it = all.find(language);
    return it == all.end() ? nullptr : it->second;
}

QStringList available() {
    QStringList names;
    for (const auto& [name, c] : catalogues())
        names.push_back(name);
    return names;
}

const QString& systemLanguage() {
    static const QString language =
        AppLocale::resolve(QLocale::system().uiLanguages(), available());
    return language;
}

const Catalogue* systemCatalogue() {
    return catalogue(systemLanguage());
}

constexpr OverrideState kFollowSystem{nullptr, false};
constexpr OverrideState kKeysAsIs{nullptr, true};
std::atomic<const OverrideState*> currentOverride{&kFollowSystem};

QString lookup(const Catalogue* c, const char* utf8Key, const QString& key, int count = -1) {
    if (!c)
        return key;
    QString t = c->translate(utf8Key, count);
    return t.isEmpty() ? key : t;
}

QString lookupUtf8(const char* utf8Key, const QString& key, int count = -1) {
    const OverrideState* state = currentOverride.load(std::memory_order_acquire);
    if (state->returnKeyAsIs)
        return key;
    return lookup(state->catalogue ? state->catalogue : systemCatalogue(), utf8Key, key, count);
}

// The count that chooses a plural form: the first whole-number argument. Plural rules look at
// the last digits, so a count beyond int keeps its last six.
int pluralCount(std::initializer_list<LfArg> args) {
    for (const LfArg& a : args) {
        const int type = a.value.typeId();
        if (type != QMetaType::LongLong && type != QMetaType::ULongLong && type != QMetaType::Int &&
            type != QMetaType::UInt)
            continue;
        const qulonglong magnitude = type == QMetaType::ULongLong
                                         ? a.value.toULongLong()
                                         : qulonglong(qAbs(a.value.toLongLong()));
        return magnitude <= 1000000 ? int(magnitude) : int(magnitude % 1000000 + 1000000);
    }
    return -1;
}

// ---- printf-style formats ------------------------------------------------------------------

const QString& systemDecimalPoint() {
    static const QString point = QLocale::system().decimalPoint();
    return point;
}

// How "%d" and "%lld" without a width or flag write their number.
enum class Counts {
    grouped,     // as the interface's locale writes a count: "355,706"
    plainDigits, // decimal digits alone, for lines scripts read: "355706"
};

// Fills "%lld", "%d", "%@", "%s", "%.1f", "%%", with positions ("%2$@") and printf flags.
// An argument that is missing is written as nothing.
QString fillFormat(const QString& format, const QList<QVariant>& args,
                   Counts counts = Counts::grouped) {
    QString out;
    out.reserve(format.size() + 16);
    qsizetype nextArg = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 1 < n && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Position: digits followed by '$'.
        std::optional<qsizetype> position;
        {
            qsizetype k = j;
            while (k < n && format[k].isDigit())
                ++k;
            if (k > j && k < n && format[k] == u'$') {
                position = format.mid(j, k - j).toLongLong() - 1;
                j = k + 1;
            }
        }
        QString spec = QStringLiteral("%");
        while (j < n && QStringLiteral("-+ 0#'").contains(format[j])) {
            if (format[j] != u'\'')
                spec += format[j];
            ++j;
        }
        while (j < n && format[j].isDigit())
            spec += format[j++];
        if (j < n && format[j] == u'.') {
            spec += format[j++];
            while (j < n && format[j].isDigit())
                spec += format[j++];
        }
        while (j < n && QStringLiteral("hlqLzjt").contains(format[j]))
            ++j;
        if (j >= n) { // a lone '%' at the end
            out += format.mid(i);
            break;
        }
        const QChar conv = format[j];
        const qsizetype index = position ? *position : nextArg++;
        const QVariant arg = (index >= 0 && index < args.size()) ? args[index] : QVariant();
        const QByteArray cspec = spec.toLatin1();
        switch (conv.unicode()) {
        case u'@':
        case u's':
        case u'S': {
            const QString s = arg.toString();
            if (spec.size() > 1) { // width or precision on a string
                out += QString::asprintf((cspec + "ls").constData(), s.utf16());
            } else {
                out += s;
            }
            break;
        }
        case u'd':
        case u'i':
            // A count reads as the locale writes it; a width or flag asks for printf's form.
            if (spec.size() == 1 && counts == Counts::grouped)
                out += Formatting::count(arg.toLongLong());
            else
                out += QString::asprintf((cspec + "lld").constData(), arg.toLongLong());
            break;
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            const char conversion[2] = {char(conv.unicode()), 0};
            out += QString::asprintf((cspec + "ll" + conversion).constData(), arg.toULongLong());
            break;
        }
        case u'c':
            out += QChar(char16_t(arg.toUInt()));
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A': {
            const char conversion[2] = {char(conv.unicode()), 0};
            QString number = QString::asprintf((cspec + conversion).constData(), arg.toDouble());
            if (qsizetype dot = number.indexOf(u'.'); dot >= 0)
                number.replace(dot, 1, systemDecimalPoint());
            out += number;
            break;
        }
        default: // not a conversion we know: keep the text as written
            out += format.mid(i, j - i + 1);
            break;
        }
        i = j;
    }
    return out;
}

} // namespace

QString L(const char* key) {
    return lookupUtf8(key, QString::fromUtf8(key));
}

QString L(const QString& key) {
    const QByteArray utf8 = key.toUtf8();
    return lookupUtf8(utf8.constData(), key);
}

namespace {
QList<QVariant> values(std::initializer_list<LfArg> args) {
    QList<QVariant> out;
    out.reserve(qsizetype(args.size()));
    for (const LfArg& a : args)
        out.push_back(a.value);
    return out;
}
} // namespace

QString Lf(const char* key, std::initializer_list<LfArg> args) {
    return fillFormat(L(key), values(args));
}

QString Lf(const QString& key, std::initializer_list<LfArg> args) {
    return fillFormat(L(key), values(args));
}

QString Lfn(const char* key, std::initializer_list<LfArg> args) {
    return fillFormat(lookupUtf8(key, QString::fromUtf8(key), pluralCount(args)), values(args));
}

QString Lfn(const QString& key, std::initializer_list<LfArg> args) {
    const QByteArray utf8 = key.toUtf8();
    return fillFormat(lookupUtf8(utf8.constData(), key, pluralCount(args)), values(args));
}

QString LfnPlainDigits(const char* key, std::initializer_list<LfArg> args) {
    return fillFormat(lookupUtf8(key, QString::fromUtf8(key), pluralCount(args)), values(args),
                      Counts::plainDigits);
}

namespace L10nOverride {

void set(const QString& localeID) {
    const QStringList pieces = localeID.split(u'-', Qt::SkipEmptyParts);
    const QString candidates[] = {localeID, localeID.toLower(),
                                  pieces.isEmpty() ? QString() : pieces.first().toLower()};
    const Catalogue* chosen = nullptr;
    for (const QString& candidate : candidates)
        if ((chosen = catalogue(candidate)))
            break;
    // A language we have no catalogue for is answered as the system's would be: a catalogue in
    // the same language and script, else the source language's, which words macOS things for
    // Linux.
    if (!chosen)
        chosen = catalogue(AppLocale::resolve({localeID}, available()));
    currentOverride.store(chosen ? chosen->forced() : &kFollowSystem, std::memory_order_release);
}

void followSystem() {
    currentOverride.store(&kFollowSystem, std::memory_order_release);
}

void showKeys() {
    currentOverride.store(&kKeysAsIs, std::memory_order_release);
}

bool returnsKeyAsIs() {
    return currentOverride.load(std::memory_order_acquire)->returnKeyAsIs;
}

std::optional<QString> chosenLanguage() {
    const OverrideState* state = currentOverride.load(std::memory_order_acquire);
    if (!state->catalogue)
        return std::nullopt;
    return state->catalogue->language();
}

} // namespace L10nOverride

namespace AppLocale {

QString path() {
    return catalogueFolder();
}

QString sourceLanguage() {
    return QString::fromLatin1(kSourceLanguage);
}

QStringList localizations() {
    return available();
}

QStringList preferredLocalizations() {
    return {systemLanguage()};
}

QString shownLanguage() {
    if (L10nOverride::returnsKeyAsIs())
        return sourceLanguage();
    return L10nOverride::chosenLanguage().value_or(systemLanguage());
}

QString localizedString(const QString& key) {
    const QByteArray utf8 = key.toUtf8();
    return lookup(systemCatalogue(), utf8.constData(), key);
}

QString localizedString(const QString& key, const QString& language) {
    const QByteArray utf8 = key.toUtf8();
    return lookup(catalogue(language), utf8.constData(), key);
}

QString resolve(const QStringList& uiLanguages, const QStringList& availableLanguages) {
    QStringList candidates = availableLanguages;
    if (!candidates.contains(QLatin1String(kSourceLanguage)))
        candidates.push_back(QString::fromLatin1(kSourceLanguage));
    for (const QString& tag : uiLanguages) {
        const QLocale wanted(tag);
        if (wanted.language() == QLocale::C || wanted.language() == QLocale::AnyLanguage)
            continue;
        for (const QString& name : candidates) {
            const QLocale have(name);
            if (have.language() == wanted.language() && have.script() == wanted.script())
                return name;
        }
    }
    return QString::fromLatin1(kSourceLanguage);
}

} // namespace AppLocale

} // namespace sorvek
