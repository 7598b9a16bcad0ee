/*
 * Drives UpdateChecker end to end against a local HTTPS server that serves an appcast and a signed
 * tar package, with a recording desktop bridge that captures alerts, opened pages and quit
 * requests. The fixture installs version 1.0.0 into a temporary application folder and points the
 * checker at the server. Shell launches are captured instead of run, so tests can inspect the
 * hand-over arguments, alerts and server requests. check and install block until the completion
 * callback fires and then drain the global thread pool. TearDown restores each global in the
 * reverse order SetUp set it.
 */
#include "UpdateChecker.h"

#include "Platform/AppFolder.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/L10n.h"

#include "support/TempDir.h"
#include "support/UpdateTestKit.h"

#include <QFile>
#include <QTcpServer>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {
namespace {

using test::kAppId;
using test::kSigner;
const QUrl kDownloadPage("https://download.example/");

using test::exists;

class UpdateInstallTest : public ::testing::Test {
protected:
    // Declared first because installed and temporary are built from its path during member
    // initialization, which follows declaration order; moving it below them would use an
    // unconstructed TempDir.
    test::TempDir tmp;
    std::string installed = tmp / "Apps/Sorvek";
    std::string temporary = tmp.makeDir("t");
    test::SigningKey key = test::SigningKey::generate();
    test::TestCertificate certificate = test::TestCertificate::generate();
    // Built from the certificate declared just above; the same certificate's client configuration
    // becomes the checker's TLS settings, so the checker can talk to this self-signed server.
    test::TestHttpsServer server{certificate};
    std::shared_ptr<test::RecordingDesktopBridge> bridge =
        std::make_shared<test::RecordingDesktopBridge>();
    // Records each launch the checker asks for instead of running it; shellStarts_ok is what the
    // fake launcher returns, so setting it false simulates a failed hand-over.
    std::vector<QStringList> shellStarts;
    bool shellStarts_ok = true;

    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs against a server that never
        // bound.
        ASSERT_TRUE(server.listening());
        L10nOverride::set("zh-Hans"); // texts compare as their source keys
        // Moves the data folder, and with it the update-failed marker, into the temporary
        // directory instead of the real home.
        PlatformLayout::setCurrent(PlatformLayout::underHome(tmp / "home"));
        // The 1.0.0 folder registered as the main copy is what announced versions are compared
        // against and what an install would replace.
        test::writeAppFolder(installed, kAppId, "1.0.0");
        AppFolder::setMain(AppFolder::read(installed));
        DesktopBridge::setCurrent(bridge);
        UpdateChecker::Settings s;
        s.appcastURL = server.url("/appcast.json");
        s.downloadPageURL = kDownloadPage;
        s.publicKey = key.publicKey;
        s.signerId = kSigner;
        s.temporaryFolder = temporary;
        s.tls = certificate.clientConfiguration();
        // The checker calls this in place of starting a real shell; the arguments are kept for the
        // assertions and the return value stands for launch success.
        s.startShell = [this](const QStringList& arguments) {
            shellStarts.push_back(arguments);
            return shellStarts_ok;
        };
        // Called only after every field is filled, so the checker never sees a partial
        // configuration.
        UpdateChecker::configure(s);
    }

    void TearDown() override {
        // Background work may still touch the server, bridge and folders, so it must finish before
        // the globals are reset and the members destroyed.
        QThreadPool::globalInstance()->waitForDone();
        // Puts the build's own settings back so later tests do not inherit this server, key and
        // launcher.
        UpdateChecker::configure(UpdateChecker::Settings::fromBuild());
        DesktopBridge::setCurrent(nullptr);
        AppFolder::setMain(std::nullopt);
        PlatformLayout::setCurrent(PlatformLayout::fromEnvironment());
        L10nOverride::followSystem();
    }

    // A signed package of an application folder, served at /pkg.tar.
    void servePackage(const QString& id, const QString& version, const QString& signer,
                      const test::SigningKey& signingKey,
                      std::function<void(std::vector<test::TarMember>&)> tamper = {}) {
        // The counter gives each package its own folder and archive: the second call in a test
        // builds pkg-2/Sorvek and pkg-2.tar, so earlier packages are never overwritten.
        const std::string folder = tmp / ("pkg-" + std::to_string(++packages_)) + "/Sorvek";
        test::writeAppFolder(folder, id, version, {{"share/readme.txt", "new"}});
        // Signing happens before tamper runs, so any member the callback adds or replaces is not
        // covered by the signature.
        test::signAppFolder(folder, signingKey, signer, id, version);
        std::vector<test::TarMember> members = test::membersOf(folder, "Sorvek");
        if (tamper)
            tamper(members);
        const std::string archive = tmp / ("pkg-" + std::to_string(packages_) + ".tar");
        test::writeTar(archive, members);
        QFile f(QString::fromStdString(archive));
        f.open(QIODevice::ReadOnly);
        // Replaces any earlier route, so the package served is always the one from the latest
        // call.
        server.route("/pkg.tar", {200, f.readAll(), "application/x-tar", {}});
    }

    // The status is configurable so tests can serve an appcast body together with an error status
    // such as 304 or 500.
    void serveAppcast(const QByteArray& json, int status = 200) {
        server.route("/appcast.json", {status, json, "application/json", {}});
    }

    // A fatal ASSERT inside this helper only returns from the helper, not from the test, if the
    // completion callback never fires.
    void check(bool userInitiated) {
        bool done = false;
        UpdateChecker::check(userInitiated, [&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        // Work queued after the completion callback, such as the install that follows an accepted
        // offer, is drained here before any assertion runs.
        QThreadPool::globalInstance()->waitForDone();
    }

    void install(const QUrl& url, const QString& version) {
        bool done = false;
        UpdateChecker::downloadAndInstall(url, version, [&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        QThreadPool::globalInstance()->waitForDone();
    }

    // Joins each alert as "title / message" so whole alert sequences compare as one list and print
    // readably on failure.
    QStringList messages() const {
        QStringList out;
        for (const AlertRequest& a : bridge->alerts)
            out << a.title + " / " + a.message;
        return out;
    }

    // Starts at 0 so the first package is numbered 1.
    int packages_ = 0;
};

// A silent check finds 2.0.0, offers it, and with the bridge's default answer downloads, verifies,
// stages and hands over to the swap script, then asks the app to quit.
TEST_F(UpdateInstallTest, InstallsAVerifiedUpdate) {
    servePackage(kAppId, "2.0.0", kSigner, key);
    serveAppcast(R"({"version":"2.0.0","url":")" + server.url("/pkg.tar").toEncoded() +
                 R"(","notes":"Fixes","notes_i18n":{"en":"Fixes","zh":"修复"}})");
    check(false);

    ASSERT_EQ(bridge->alerts.size(), 1u) << messages().join('\n').toStdString();
    EXPECT_EQ(bridge->alerts[0].title, "发现新版本 Sorvek 2.0.0");
    EXPECT_FALSE(bridge->alerts[0].scrollingText.isEmpty());
    EXPECT_EQ(bridge->alerts[0].buttons, QStringList({"下载并安装", "稍后"}));
    // One hand-over and one quit request: the running copy quits only after the swap script has
    // been started.
    ASSERT_EQ(shellStarts.size(), 1u);
    EXPECT_EQ(bridge->quitRequests, 1);
    EXPECT_TRUE(bridge->opened.empty());
    EXPECT_FALSE(UpdateChecker::isInFlight());

    const QStringList& args = shellStarts[0];
    // Only some argument positions are pinned: the -c flag, the swap script, the staged copy, the
    // installed folder and the failure marker under the data folder.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0], "-c");
    EXPECT_EQ(args[1], UpdateChecker::swapScript());
    EXPECT_EQ(args[5].toStdString(), installed);
    EXPECT_EQ(args[6].toStdString(), PlatformLayout::current()->dataFolder() + "/update-failed");
    // The staged copy holds the new version; the download and the extraction are gone.
    const std::string staged = args[4].toStdString();
    auto stagedBundle = AppFolder::read(staged);
    ASSERT_TRUE(stagedBundle);
    EXPECT_EQ(stagedBundle->version, "2.0.0");
    // Only the staging folder remains in the temporary folder, so the downloaded archive and the
    // extraction were both removed.
    const QStringList left = test::entriesOf(temporary);
    ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();
    EXPECT_TRUE(left[0].startsWith("Sorvek-update-"));
    EXPECT_EQ(staged, temporary + "/" + left[0].toStdString() + "/Sorvek");

    // Only the download carries the version header.
    ASSERT_EQ(server.requests().size(), 2u);
    // The appcast fetch sends no version header; the package fetch sends the installed version,
    // 1.0.0.
    EXPECT_EQ(server.requests()[0].path, "/appcast.json");
    EXPECT_FALSE(server.requests()[0].headers.contains("x-sorvek-version"));
    EXPECT_EQ(server.requests()[1].headers.value("x-sorvek-version"), "1.0.0");
}

// Each case calls install directly with an announced version, bypassing the appcast. Signature and
// identity refusals only alert. Archives that cannot be read safely alert and also open the
// download page. No case may start a shell, quit, leave files behind or write outside the
// extraction.
TEST_F(UpdateInstallTest, RejectedPackagesInstallNothing) {
    const test::SigningKey otherKey = test::SigningKey::generate();
    const QString signatureRefused =
        "更新被拒绝 / 下载的更新包签名不符（非预期开发者），已中止安装以保护你的安全。";
    const QString identityRefused = "更新被拒绝 / 更新包与公告的版本或应用身份不符，已中止安装。";
    const QString unreadable = "更新包无效 / 无法读取更新包，已为你打开下载页。";
    using Members = std::vector<test::TarMember>;
    struct Case {
        const char* what;
        QString id;
        QString version;
        QString announced;
        QString signer;
        // When true, the package is signed with a freshly generated key instead of the configured
        // one.
        bool otherKey;
        std::function<void(Members&)> tamper;
        QString alert;
        bool opensDownloadPage;
    } cases[] = {
        {"wrong signature", kAppId, "2.0.0", "2.0.0", kSigner, true, {}, signatureRefused, false},
        {"wrong signer", kAppId, "2.0.0", "2.0.0", "OTHER00000", false, {}, signatureRefused, false},
        {"wrong bundle id",
         "app.other.Tool",
         "2.0.0",
         "2.0.0",
         kSigner,
         false,
         {},
         identityRefused,
         false},
        {"same version", kAppId, "1.0.0", "1.0.0", kSigner, false, {}, identityRefused, false},
        {"older version", kAppId, "0.9", "0.9", kSigner, false, {}, identityRefused, false},
        {"not the announced version",
         kAppId,
         "2.0.0",
         "2.1",
         kSigner,
         false,
         {},
         identityRefused,
         false},
        {"path traversal", kAppId, "2.0.0", "2.0.0", kSigner, false,
         [](Members& m) {
             // A file member whose path climbs out of the package root with "..".
             m.push_back({test::TarMember::Type::file, "Sorvek/../../escaped", "x", {}, 0644});
         },
         unreadable, true},
        {"symlink escape", kAppId, "2.0.0", "2.0.0", kSigner, false,
         [](Members& m) {
             // A symbolic link inside the package whose target climbs four levels up.
             m.push_back(
                 {test::TarMember::Type::link, "Sorvek/share/home", {}, "../../../..", 0777});
         },
         unreadable, true},
        {"no application inside", kAppId, "2.0.0", "2.0.0", kSigner, false,
         [](Members& m) {
             // Replaces every member, so the archive holds no Sorvek folder at all.
             m = {{test::TarMember::Type::folder, "Other", {}, {}, 0755},
                  {test::TarMember::Type::file, "Other/readme", "x", {}, 0644}};
         },
         unreadable, true},
    };
    // shellStarts and quitRequests are never cleared between cases, so the empty and zero checks
    // hold across the whole loop, not just for the current case.
    for (const Case& c : cases) {
        bridge->alerts.clear();
        bridge->opened.clear();
        // Each call replaces the /pkg.tar route, so every case downloads its own package.
        servePackage(c.id, c.version, c.signer, c.otherKey ? otherKey : key, c.tamper);
        install(server.url("/pkg.tar"), c.announced);
        EXPECT_EQ(messages(), QStringList({c.alert})) << c.what;
        EXPECT_EQ(bridge->opened.size(), c.opensDownloadPage ? 1u : 0u) << c.what;
        EXPECT_TRUE(shellStarts.empty()) << c.what;
        EXPECT_EQ(bridge->quitRequests, 0) << c.what;
        EXPECT_EQ(test::entriesOf(temporary), QStringList()) << c.what;
        EXPECT_FALSE(exists(tmp / "escaped")) << c.what;
    }
    // After every refusal the installed copy still reads as 1.0.0.
    EXPECT_EQ(AppFolder::read(installed)->version, "1.0.0");
}

// An announcement of "2.0" matches a package of "2.0.0", so the install proceeds silently to one
// hand-over.
TEST_F(UpdateInstallTest, AcceptsTheAnnouncedVersionWrittenLonger) {
    servePackage(kAppId, "2.0.0", kSigner, key);
    install(server.url("/pkg.tar"), "2.0");
    EXPECT_TRUE(bridge->alerts.empty()) << messages().join('\n').toStdString();
    EXPECT_EQ(shellStarts.size(), 1u);
}

// The first half serves a 404 page, which is downloaded and fails to open as an archive. The
// second half connects to a port with no listener, which fails the download itself. Both open the
// download page.
TEST_F(UpdateInstallTest, DownloadFailuresOpenTheDownloadPage) {
    // An error page is taken as the package and fails to open as one.
    server.route("/pkg.tar", {404, "<html>Not Found</html>", "text/html", {}});
    install(server.url("/pkg.tar"), "2.0.0");
    EXPECT_EQ(messages(), QStringList({"更新包无效 / 无法读取更新包，已为你打开下载页。"}));
    EXPECT_EQ(bridge->opened, std::vector<QUrl>({kDownloadPage}));

    bridge->alerts.clear();
    bridge->opened.clear();
    QTcpServer closed;
    // Binding to port 0 gets a free port, and closing the server right away leaves nothing
    // listening on it, so the connection is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl unreachable(QString("https://127.0.0.1:%1/pkg.tar").arg(closed.serverPort()));
    closed.close();
    install(unreachable, "2.0.0");
    EXPECT_EQ(messages(), QStringList({"下载失败 / 无法下载更新包，已为你打开下载页。"}));
    EXPECT_EQ(bridge->opened, std::vector<QUrl>({kDownloadPage}));
    // Failed downloads leave nothing in the temporary folder.
    EXPECT_EQ(test::entriesOf(temporary), QStringList());
}

// When the launcher reports failure, the app reports an install failure, opens the download page
// and does not quit.
TEST_F(UpdateInstallTest, FailedHandOverKeepsRunning) {
    shellStarts_ok = false;
    servePackage(kAppId, "2.0.0", kSigner, key);
    install(server.url("/pkg.tar"), "2.0.0");
    EXPECT_EQ(messages(), QStringList({"安装失败 / 无法完成替换，已为你打开下载页。"}));
    EXPECT_EQ(bridge->opened, std::vector<QUrl>({kDownloadPage}));
    EXPECT_EQ(bridge->quitRequests, 0);
}

// With no registered application folder, install only opens the download page: no alert, and not
// even the package is requested.
TEST_F(UpdateInstallTest, WithoutAnApplicationFolderOnlyTheDownloadPageOpens) {
    AppFolder::setMain(std::nullopt);
    servePackage(kAppId, "2.0.0", kSigner, key);
    install(server.url("/pkg.tar"), "2.0.0");
    EXPECT_TRUE(bridge->alerts.empty());
    EXPECT_EQ(bridge->opened, std::vector<QUrl>({kDownloadPage}));
    EXPECT_TRUE(server.requests().empty());
}

// Each case serves one appcast and runs one check. Errors, including 304, and malformed appcasts
// alert only when the check is user-initiated. "Up to date" is also reported only then. A newer
// version with an unusable package URL still alerts, with an empty message, and opens the download
// page.
TEST_F(UpdateInstallTest, ChecksEndAsTheAppcastSays) {
    const QByteArray good =
        R"({"version":"2.0.0","url":")" + server.url("/pkg.tar").toEncoded() + "\"}";
    const QString failed = "检查更新失败 / 暂时无法连接更新服务器，请稍后再试。";
    struct Case {
        const char* what;
        QByteArray json;
        int status;
        bool userInitiated;
        QStringList alerts;
        size_t opened;
    } cases[] = {
        {"not modified", good, 304, true, {failed}, 0},
        {"server error", good, 500, true, {failed}, 0},
        {"server error, silent", good, 500, false, {}, 0},
        {"version as a number", R"({"version":2,"url":"https://x/p.tar"})", 200, true, {failed}, 0},
        {"no url", R"({"version":"2.0.0"})", 200, true, {failed}, 0},
        {"up to date",
         R"({"version":"1.0","url":"https://x/p.tar"})",
         200,
         true,
         {"已是最新版本 / Sorvek 1.0.0 已是最新。"},
         0},
        {"up to date, silent", R"({"version":"1.0","url":"https://x/p.tar"})", 200, false, {}, 0},
        // Accepted, but not an https address: the download page instead, nothing downloaded.
        {"http package",
         R"({"version":"2.0.0","url":"http://127.0.0.1:1/p.tar"})",
         200,
         false,
         {"发现新版本 Sorvek 2.0.0 / "},
         1},
        {"unparsable package address",
         R"({"version":"2.0.0","url":"::"})",
         200,
         false,
         {"发现新版本 Sorvek 2.0.0 / "},
         1},
    };
    // Alerts and opened pages are cleared per case; shellStarts accumulates, so no case may have
    // started a shell.
    for (const Case& c : cases) {
        bridge->alerts.clear();
        bridge->opened.clear();
        serveAppcast(c.json, c.status);
        check(c.userInitiated);
        EXPECT_EQ(messages(), c.alerts) << c.what;
        EXPECT_EQ(bridge->opened.size(), c.opened) << c.what;
        EXPECT_TRUE(shellStarts.empty()) << c.what;
    }
    // Every request in every case was for the appcast, so no case fetched a package.
    for (const auto& r : server.requests())
        EXPECT_EQ(r.path, "/appcast.json");
}

TEST_F(UpdateInstallTest, DecliningOrABlockedFolderDownloadsNothing) {
    serveAppcast(R"({"version":"2.0.0","url":")" + server.url("/pkg.tar").toEncoded() + "\"}");
    // Picks the last button; for the two-button offer that is index 1, declining the update.
    bridge->answer = [](const AlertRequest& a) { return int(a.buttons.size()) - 1; };
    check(false);
    EXPECT_EQ(bridge->titles(), QStringList({"发现新版本 Sorvek 2.0.0"}));
    // The single request is the appcast; declining downloads nothing.
    EXPECT_EQ(server.requests().size(), 1u);
}

// Root may write anywhere, so this runs as an unprivileged user (CI runs as root).
TEST_F(UpdateInstallTest, AFolderThatCannotBeReplacedOffersTheDownloadPage) {
    // When run as root, the test reruns itself in a child under a different user id and reports
    // the child's exit status. The environment variable guards against endless recursion when the
    // child is still root.
    if (::geteuid() == 0) {
        if (qEnvironmentVariableIsSet("SORVEK_TEST_UNPRIVILEGED"))
            GTEST_SKIP() << "still root after dropping privileges";
        const int status = test::rerunThisTestAs(65534);
        if (status == test::kCannotDropPrivileges)
            GTEST_SKIP() << "cannot drop privileges (setpriv missing)";
        EXPECT_EQ(status, 0);
        return;
    }
    const std::string apps = tmp / "Apps";
    // Making Apps read-only stops the folder from being replaced. Write access is restored before
    // any later assertion can return early, so the temporary directory can still be removed.
    ASSERT_EQ(::chmod(apps.c_str(), 0555), 0);
    const auto blocker = UpdateChecker::installBlocker(installed);
    ::chmod(apps.c_str(), 0755);
    ASSERT_TRUE(blocker);
    EXPECT_TRUE(blocker->startsWith("没有权限写入 ")) << blocker->toStdString();
    EXPECT_TRUE(blocker->endsWith("/Apps。")) << blocker->toStdString();
    // Once Apps is writable again, no blocker is reported.
    EXPECT_FALSE(UpdateChecker::installBlocker(installed));

    // With Apps blocked during a check, the offer switches to the download page button, and its
    // message is the blocker text, a blank line and a hint.
    ASSERT_EQ(::chmod(apps.c_str(), 0555), 0);
    serveAppcast(R"({"version":"2.0.0","url":")" + server.url("/pkg.tar").toEncoded() + "\"}");
    check(false);
    ::chmod(apps.c_str(), 0755);
    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_EQ(bridge->alerts[0].title, "发现新版本 Sorvek 2.0.0");
    EXPECT_EQ(bridge->alerts[0].buttons, QStringList({"打开下载页", "稍后"}));
    EXPECT_EQ(bridge->alerts[0].message,
              *blocker + "\n\n" +
                  L("请先把 Sorvek 拖到「应用程序」文件夹再更新，或从下载页手动下载新版。"));
    EXPECT_EQ(bridge->opened, std::vector<QUrl>({kDownloadPage}));
    EXPECT_EQ(server.requests().size(), 1u) << "nothing is downloaded";
}

// The second check starts while the first is still in flight and completes at once without a
// request. The first ends with the single "up to date" alert, because it is user-initiated.
TEST_F(UpdateInstallTest, OneCheckAtATime) {
    serveAppcast(R"({"version":"1.0.0","url":"https://x/p.tar"})");
    bool first = false;
    bool second = false;
    UpdateChecker::check(true, [&] { first = true; });
    UpdateChecker::check(true, [&] { second = true; });
    EXPECT_TRUE(second) << "the overlapping check ends at once";
    ASSERT_TRUE(test::waitUntil([&] { return first; }));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(bridge->alerts.size(), 1u);
}

// A leftover failure marker is reported and deleted on the first launch check from an application
// folder. That check then queries the server silently, and a later check reports nothing more.
TEST_F(UpdateInstallTest, FailureMarkerIsReportedOnceAtLaunch) {
    serveAppcast(R"({"version":"1.0.0","url":"https://x/p.tar"})");
    const std::string marker = UpdateChecker::failureMarkerPath();
    test::writeFileAt(marker, "");

    // Not from an application folder: neither the marker nor the server is touched.
    AppFolder::setMain(std::nullopt);
    UpdateChecker::checkInBackground();
    EXPECT_TRUE(exists(marker));
    EXPECT_TRUE(server.requests().empty());

    AppFolder::setMain(AppFolder::read(installed));
    UpdateChecker::checkInBackground();
    EXPECT_EQ(bridge->titles(), QStringList({"上次更新没有完成"}));
    EXPECT_FALSE(exists(marker));
    ASSERT_TRUE(test::waitUntil(
        [&] { return !server.requests().empty() && !UpdateChecker::isInFlight(); }));
    EXPECT_EQ(bridge->alerts.size(), 1u) << "the silent check says nothing";

    UpdateChecker::checkInBackground();
    ASSERT_TRUE(test::waitUntil(
        [&] { return server.requests().size() == 2 && !UpdateChecker::isInFlight(); }));
    EXPECT_EQ(bridge->alerts.size(), 1u);
}

} // namespace
} // namespace sorvek
