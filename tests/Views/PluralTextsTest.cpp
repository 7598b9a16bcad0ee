/*
 * Checks that four places which put a count before a noun use the singular for 1 and the plural
 * for 2 in English. Each place is wrapped in a lambda that takes a count and returns the shown
 * text, and a table runs every lambda at 1 and at 2. The English guard forces the language for the
 * test's lifetime and returns to the system language when destroyed, so it must exist before any
 * text is built.
 */
#include "Utilities/L10n.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Kit/Palette.h"
#include "Views/Result/CleanupBar.h"
#include "Views/Result/ResultScreen.h"
#include "Views/Shell/IncompleteScanBanner.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace {

class English {
public:
    English() { L10nOverride::set(QStringLiteral("en")); }
    ~English() { L10nOverride::followSystem(); }
};

// Gathers the text of every QLabel below the widget, in findChildren order, so a test can search
// what a built widget shows.
QStringList labelTexts(const QWidget& w) {
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>())
        out << l->text();
    return out;
}

// Builds a suggestion with the given number of items, each a folder node "/data/itemN" of 100
// bytes; 2 gives item0 and item1.
CleanupSuggestion suggestionOf(size_t items) {
    CleanupSuggestion s{QUuid::createUuid(),      QStringLiteral("缓存"),
                        QStringLiteral("detail"), QStringLiteral("tray.full.fill"),
                        CleanupTier::safe,        {}};
    for (size_t i = 0; i < items; ++i) {
        const std::string name = "item" + std::to_string(i);
        s.items.push_back({QUuid::createUuid(), FileNode::make("/data/" + name, name, true, 100),
                           QString::fromStdString(name), std::nullopt});
    }
    return s;
}

// A count before a noun reads "1 item" and "2 items" in English wherever it is shown.
TEST(PluralTexts, OneAndManyInEnglish) {
    English english;
    auto itemCount = [](int n) {
        ResultScreen::Inputs in;
        in.itemCount = n;
        return ResultScreen::trailingInfo(in);
    };
    auto unreadable = [](int64_t n) {
        // Only the part before the first "(" is compared, trimmed; the other two counts stay 0.
        return IncompleteScanBanner::headline({n, 0, 0}, true).section(u'(', 0, 0).trimmed();
    };
    auto apps = [](int n) {
        return CleanupBar::headline(std::vector<QString>(size_t(n), QStringLiteral("App")));
    };
    auto cardCount = [](int n) {
        CleanupCard card(suggestionOf(size_t(n)), Palette::success, CleanupCard::Selection::none,
                         {}, true);
        // The first label containing "item" is taken. An empty string comes back when none
        // matches, so a missing label fails the comparison instead of crashing.
        const QStringList texts = labelTexts(card).filter(QStringLiteral("item"));
        return texts.isEmpty() ? QString() : texts.first();
    };
    struct Case {
        const char* what;
        std::function<QString(int)> text;
        const char* one;
        const char* two;
    } cases[] = {
        {"items in a folder", itemCount, "1 item", "2 items"},
        {"unreadable folders", unreadable, "Incomplete scan: 1 folder could not be read",
         "Incomplete scan: 2 folders could not be read"},
        {"apps not opened", apps, "1 app not opened for a long time",
         "2 apps not opened for a long time"},
        {"items of a cleanup card", cardCount, "1 item", "2 items"},
    };
    for (const Case& c : cases) {
        // The case's name goes into the failure message, so it says which place went wrong.
        EXPECT_EQ(c.text(1), QString::fromUtf8(c.one)) << c.what;
        EXPECT_EQ(c.text(2), QString::fromUtf8(c.two)) << c.what;
    }
}

} // namespace
} // namespace sorvek::test
