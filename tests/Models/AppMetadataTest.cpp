/*
 * Tests AppMetadata, which gives an app an AppPurpose from its name first and from its declared
 * LSApplicationCategoryType second, and collects per-bundle info that includes last use from the
 * current AppMetadataProvider. The name cases show a name match winning over a category and
 * category matching that ignores case. The info map test installs a provider with a fixed answer,
 * builds nodes for three bundles, and shows that infoMap keeps one answer per bundle path, so
 * later node objects at those paths get the first answer while info reads afresh.
 */
#include "Models/AppMetadata.h"

#include "Platform/AppMetadataProvider.h"
#include "support/PlistFixture.h"
#include "support/SourceLanguage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

// A name that matches both communication and developer-tool names resolves to communication, and
// WeChat stays communication despite a developer-tools category. Categories match whatever their
// case; an unknown or empty category gives other.
TEST(AppMetadataTest, PurposeByNameThenCategory) {
    using P = AppPurpose;
    struct Case {
        const char* name;
        const char* category; // nullptr: none declared
        P::Value purpose;
    } cases[] = {
        {"Arc", nullptr, P::browser},
        {"Microsoft Edge", nullptr, P::browser},
        {"Opera", nullptr, P::browser},
        {"Archive Utility", nullptr, P::browser}, // "arc" inside a longer word
        {"Microsoft Teams Visual Studio", nullptr, P::communication},
        {"WeChat", "public.app-category.developer-tools", P::communication},
        {"Visual Studio Code", nullptr, P::developerTools},
        {"IntelliJ IDEA", nullptr, P::developerTools},
        {"Blender", nullptr, P::creative},
        {"Final Cut Pro", nullptr, P::creative},
        {"Notes", nullptr, P::other},
        {"Gizmo", "public.app-category.Developer-Tools", P::developerTools},
        {"Gizmo", "public.app-category.photography", P::creative},
        {"Gizmo", "public.app-category.MUSIC", P::creative},
        {"Gizmo", "public.app-category.graphics-design", P::creative},
        {"Gizmo", "public.app-category.social-networking", P::communication},
        {"Gizmo", "public.app-category.finance", P::other},
        {"Gizmo", "", P::other},
    };
    for (const auto& c : cases) {
        // A null category stays nullopt, which differs from the empty-string case.
        std::optional<QString> category;
        if (c.category)
            category = QString::fromUtf8(c.category);
        EXPECT_EQ(AppPurpose::Value(AppMetadata::purpose(c.name, category)), c.purpose) << c.name;
    }
}

TEST(AppMetadataTest, PurposeRawValuesAndLabels) {
    test::SourceLanguage texts;
    struct Case {
        AppPurpose::Value purpose;
        const char* raw;
        const char* label;
    } cases[] = {{AppPurpose::developerTools, "developerTools", "开发工具"},
                 {AppPurpose::creative, "creative", "创意软件"},
                 {AppPurpose::communication, "communication", "通讯"},
                 {AppPurpose::browser, "browser", "浏览器"},
                 {AppPurpose::other, "other", "其他"}};
    auto all = AppPurpose::allCases();
    // allCases lists the five values in this order; fromRawValue is exact, so "Browser" fails, as
    // does an unknown value.
    for (size_t i = 0; i < 5; ++i) {
        AppPurpose p = cases[i].purpose;
        EXPECT_EQ(all[i], p);
        EXPECT_EQ(p.rawValue(), cases[i].raw);
        EXPECT_EQ(p.label(), QString::fromUtf8(cases[i].label));
        EXPECT_EQ(AppPurpose::fromRawValue(cases[i].raw), p);
    }
    EXPECT_FALSE(AppPurpose::fromRawValue("Browser"));
    EXPECT_FALSE(AppPurpose::fromRawValue("games"));
}

// Reports the fixed instant for any path ending in Used.app and an unknown last use for every
// other path.
class FixedUse : public SystemAppMetadataProvider {
public:
    Date when = dateFromUnixNanoseconds(1'600'000'000'000'000'000);
    LastUse lastUsed(const std::string& path) const override {
        return path.ends_with("Used.app") ? LastUse::usedAt(when) : LastUse::unknown();
    }
};

TEST(AppMetadataTest, InfoMapComputesOncePerBundlePath) {
    // An empty node list yields an empty map.
    EXPECT_TRUE(AppMetadata::infoMap({}).empty());

    test::TempDir tmp;
    auto provider = std::make_shared<FixedUse>();
    AppMetadataProvider::setCurrent(provider);
    auto category = [](const char* value) {
        return test::makePlist({{"LSApplicationCategoryType", std::string(value)}},
                               test::PlistFormat::xml);
    };
    tmp.writeFile("Used.app/Contents/Info.plist", category("public.app-category.music"));
    tmp.writeFile("Plain.app/Contents/Info.plist", category("public.app-category.finance"));
    // This bundle has no Info.plist, so its purpose comes from the name alone.
    tmp.makeDir("Visual Studio Code.app");

    auto nodes = [&] {
        std::vector<NodeRef> out;
        for (const char* name : {"Used.app", "Plain.app", "Visual Studio Code.app"})
            out.push_back(FileNode::make(tmp / name, name, true, 0));
        return out;
    };
    auto first = nodes();
    // The map is keyed by node pointer, so lookups use get() on the nodes passed in.
    auto map = AppMetadata::infoMap(first);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(AppPurpose::Value(map.at(first[0].get()).purpose), AppPurpose::creative);
    EXPECT_EQ(map.at(first[0].get()).lastUsed, provider->when);
    EXPECT_EQ(AppPurpose::Value(map.at(first[1].get()).purpose), AppPurpose::other);
    EXPECT_FALSE(map.at(first[1].get()).lastUsed);
    EXPECT_EQ(AppPurpose::Value(map.at(first[2].get()).purpose), AppPurpose::developerTools);

    // Other node objects at the same paths answer from the cache, even after a change.
    tmp.writeFile("Plain.app/Contents/Info.plist",
                  category("public.app-category.social-networking"));
    auto second = nodes();
    auto again = AppMetadata::infoMap(second);
    // The category now reads social-networking, but the answer cached for this path is still
    // other.
    EXPECT_EQ(AppPurpose::Value(again.at(second[1].get()).purpose), AppPurpose::other);
    // Without the cache the change shows.
    EXPECT_EQ(AppPurpose::Value(AppMetadata::info(tmp / "Plain.app").purpose),
              AppPurpose::communication);
    // Clears the provider so later tests do not see FixedUse.
    AppMetadataProvider::setCurrent(nullptr);
}

} // namespace
} // namespace sorvek
