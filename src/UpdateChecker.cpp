/*
 * Checks a JSON appcast over HTTPS and, when the user agrees, replaces the running application
 * folder with a newer signed one. check fetches and decodes the appcast, compares versions and
 * asks the user. downloadAndInstall downloads a tar into a private temporary file, extracts it,
 * finds the application folder, verifies its signature and identity, and copies it into a staging
 * folder. Each blocking step runs on the global thread pool through inBackground, and its
 * continuation is posted back to the main thread. relaunchAfterSwap then hands the swap to a
 * detached shell script and quits; the inFlight flag admits one check at a time.
 */
#include "UpdateChecker.h"

#include "BuildSettings.h"
#include "Platform/AppFolder.h"
#include "Platform/DesktopBridge.h"
#include "Platform/FileOwner.h"
#include "Platform/PlatformLayout.h"
#include "Platform/UpdateArchive.h"
#include "Platform/UpdateFiles.h"
#include "Platform/UpdateSignature.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PostToMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace sorvek {

namespace {

// Passed to setTransferTimeout, so a transfer is aborted after this long without data, not after
// this long in total.
constexpr int kAppcastTimeoutMs = 12000;
constexpr int kDownloadTimeoutMs = 60000;
// 1 MiB for the appcast and 1 GiB (1 << 30) for the archive; going past either cap aborts the
// reply.
constexpr qint64 kMaxAppcastBytes = 1024 * 1024;
constexpr qint64 kMaxDownloadBytes = qint64(1) << 30;
// Name of the copied application folder inside the fresh staging folder; the swap script copies
// its contents into place.
const char* const kStagedName = "Sorvek";

// Set by check and cleared only by its end lambda, which runs on every path that check takes, so a
// later check can start again.
bool inFlight = false;

UpdateChecker::Settings& settingsSlot() {
    // Built from the build constants on first use; configure replaces the whole value, and every
    // later reader sees the replacement.
    static UpdateChecker::Settings s = UpdateChecker::Settings::fromBuild();
    return s;
}

QNetworkAccessManager& network() {
    // Created once and never deleted, so replies still pending at exit keep a valid manager.
    static QNetworkAccessManager* manager = new QNetworkAccessManager;
    return *manager;
}

void applyTls(QNetworkRequest& request) {
    // Only applied when the settings carry a TLS configuration; otherwise the request keeps Qt's
    // default.
    if (const auto& tls = UpdateChecker::settings().tls)
        request.setSslConfiguration(*tls);
}

void openDownloadPage() {
    DesktopBridge::current().openUrl(UpdateChecker::downloadPageURL());
}

// Runs a blocking step on the thread pool and hands its result back on the main thread.
template <typename T> void inBackground(std::function<T()> work, std::function<void(T)> then) {
    // The result is copied into the posted lambda, so T must be copyable; `then` always runs on
    // the main thread, never on the pool.
    handoff::start(*QThreadPool::globalInstance(), [work, then] {
        T result = work();
        postToMain([then, result] { then(result); });
    });
}

// The unlink result is ignored: a file already gone counts the same as one removed.
void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

void finish(const std::function<void()>& done) {
    if (done)
        done();
}

// Accepts one optional sign followed by ASCII digits only: "+7" gives 7, "-3" gives -3, while
// "7a", "" and a lone "+" give nullopt, and so does a value outside the qint64 range because
// toLongLong fails.
std::optional<qint64> versionPart(const QString& part) {
    QString digits = part;
    bool negative = false;
    if (digits.startsWith('+') || digits.startsWith('-')) {
        negative = digits.startsWith('-');
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    bool ok = false;
    // Parsed with the sign so that the most negative value stays in range.
    qint64 v = (negative ? QStringLiteral("-") + digits : digits).toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// Empty parts are skipped, so "1..2" gives [1, 2]; a part that is not a number counts as 0, so
// "1.beta" gives [1, 0].
std::vector<qint64> versionNumbers(const QString& v) {
    std::vector<qint64> out;
    for (const QString& part : v.split('.', Qt::SkipEmptyParts))
        out.push_back(versionPart(part).value_or(0));
    return out;
}

} // namespace

UpdateChecker::Settings UpdateChecker::Settings::fromBuild() {
    Settings s;
    QString base = QString::fromUtf8(BuildSettings::updateBaseUrl);
    // Trailing slashes are trimmed so that a base ending in "/" still yields a single "/" before
    // appcast.json.
    while (base.endsWith('/'))
        base.chop(1);
    // StrictMode makes a malformed URL invalid, and fetchAppcast then refuses it without a
    // request.
    s.appcastURL = QUrl(base + QStringLiteral("/appcast.json"), QUrl::StrictMode);
    s.downloadPageURL = QUrl(QString::fromUtf8(BuildSettings::downloadPageUrl), QUrl::StrictMode);
    s.publicKey = QByteArray::fromBase64(QByteArray(BuildSettings::updatePublicKey));
    s.signerId = QString::fromUtf8(BuildSettings::updateSignerId);
    s.temporaryFolder = QFile::encodeName(QDir::tempPath()).toStdString();
    // Replaceable through configure; the default starts /bin/sh detached, so the script outlives
    // this process.
    s.startShell = [](const QStringList& arguments) {
        return QProcess::startDetached(QStringLiteral("/bin/sh"), arguments);
    };
    return s;
}

void UpdateChecker::configure(Settings settings) {
    settingsSlot() = std::move(settings);
}

const UpdateChecker::Settings& UpdateChecker::settings() {
    return settingsSlot();
}

bool UpdateChecker::isInFlight() {
    return inFlight;
}

QUrl UpdateChecker::downloadPageURL() {
    return settings().downloadPageURL;
}

// The data folder is created on every call, so the marker path can be written by the swap script
// and read at the next launch.
std::string UpdateChecker::failureMarkerPath() {
    const std::string folder = PlatformLayout::current()->dataFolder();
    FileOwner::makeFolders(folder);
    return folder + "/update-failed";
}

bool UpdateChecker::consumeFailureMarker() {
    const std::string marker = failureMarkerPath();
    // Removed in the folder that was checked, never through the path again.
    const auto folder = FileOwner::openFolder(marker.substr(0, marker.rfind('/')), false);
    struct stat st {};
    // With AT_SYMLINK_NOFOLLOW, a symlink named update-failed counts as a marker and the link
    // itself is unlinked. True is answered even if the unlink fails.
    if (!folder || ::fstatat(folder->fd.get(), "update-failed", &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    ::unlinkat(folder->fd.get(), "update-failed", 0);
    return true;
}

// The version recorded in the application folder takes precedence over the build constant, so the
// version of the folder actually run is the one compared.
QString UpdateChecker::currentVersion() {
    std::optional<AppFolder> bundle = AppFolder::main();
    if (bundle && bundle->version)
        return *bundle->version;
    return QString::fromUtf8(BuildSettings::version);
}

// Compares number by number and counts missing parts as 0: "1.10" is newer than "1.9", "2" is
// newer than "1.9.9", and "1.2" against "1.2.0" is equal, so false.
bool UpdateChecker::isNewer(const QString& version, const QString& than) {
    const std::vector<qint64> a = versionNumbers(version);
    const std::vector<qint64> b = versionNumbers(than);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        qint64 x = i < a.size() ? a[i] : 0;
        qint64 y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

// version and url must be strings. notes and notes_i18n may be absent or null, but any other type
// (or a non-string translation) rejects the whole appcast rather than dropping the field.
std::optional<UpdateChecker::Appcast> UpdateChecker::decodeAppcast(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue version = o.value(QLatin1String("version"));
    const QJsonValue url = o.value(QLatin1String("url"));
    if (!version.isString() || !url.isString())
        return std::nullopt;
    Appcast a{version.toString(), url.toString(), std::nullopt, std::nullopt};
    const QJsonValue notes = o.value(QLatin1String("notes"));
    if (notes.isString())
        a.notes = notes.toString();
    else if (!notes.isUndefined() && !notes.isNull())
        return std::nullopt;
    const QJsonValue i18n = o.value(QLatin1String("notes_i18n"));
    if (i18n.isObject()) {
        QMap<QString, QString> map;
        const QJsonObject byLanguage = i18n.toObject();
        for (auto it = byLanguage.begin(); it != byLanguage.end(); ++it) {
            if (!it.value().isString())
                return std::nullopt;
            map.insert(it.key(), it.value().toString());
        }
        a.notesI18N = map;
    } else if (!i18n.isUndefined() && !i18n.isNull()) {
        return std::nullopt;
    }
    return a;
}

QString UpdateChecker::notesLanguage() {
    return AppLocale::shownLanguage();
}

QString UpdateChecker::pickNotes(const Appcast& appcast) {
    return pickNotes(appcast, notesLanguage());
}

// The lookup order is the exact language, then the part before the first '-', then the plain
// notes, then a localized default. For example "zh-Hant" falls back to "zh" when only that key
// exists; an empty language is looked up as "zh-Hans".
QString UpdateChecker::pickNotes(const Appcast& appcast, const QString& language) {
    const QString lang = language.isEmpty() ? QStringLiteral("zh-Hans") : language;
    if (appcast.notesI18N && !appcast.notesI18N->isEmpty()) {
        if (auto it = appcast.notesI18N->constFind(lang); it != appcast.notesI18N->constEnd())
            return *it;
        const QString base = lang.section('-', 0, 0);
        if (!base.isEmpty())
            if (auto it = appcast.notesI18N->constFind(base); it != appcast.notesI18N->constEnd())
                return *it;
    }
    if (appcast.notes)
        return *appcast.notes;
    return L("包含改进与修复。");
}

// Blocks when the filesystem holding the folder is read-only or its parent folder is not writable;
// a failing statvfs does not block. A path with no slash, or with its only slash at the start, has
// "/" as its parent.
std::optional<QString> UpdateChecker::installBlocker(const std::string& bundlePath) {
    struct statvfs vfs {};
    if (::statvfs(bundlePath.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY))
        return L("Sorvek 正从只读的磁盘映像（DMG）中运行。");
    const size_t slash = bundlePath.rfind('/');
    const std::string folder = (slash == std::string::npos || slash == 0)
                                   ? std::string(1, '/')
                                   : bundlePath.substr(0, slash);
    if (::access(folder.c_str(), W_OK) != 0)
        return Lf("没有权限写入 %@。", {Formatting::tildePath(std::string_view(folder))});
    return std::nullopt;
}

void UpdateChecker::inform(const QString& title, const QString& message) {
    AlertRequest alert;
    alert.title = title;
    alert.message = message;
    alert.buttons = {L("好")};
    DesktopBridge::current().runAlert(alert);
}

bool UpdateChecker::confirm(const QString& title, const QString& message, const QString& ok) {
    AlertRequest alert;
    alert.title = title;
    alert.message = message;
    alert.buttons = {ok, L("稍后")};
    // runAlert answers the index of the pressed button, so 0 is `ok` and anything else is the
    // later button or a dismissal.
    return DesktopBridge::current().runAlert(alert) == 0;
}

bool UpdateChecker::confirmUpdate(const QString& title, const QString& notes, const QString& ok) {
    AlertRequest alert;
    alert.title = title;
    alert.buttons = {ok, L("稍后")};
    alert.scrollingText = notes;
    return DesktopBridge::current().runAlert(alert) == 0;
}

// Does nothing unless the program runs from an application folder. The marker left by a failed
// swap is reported first, and the check is queued so it runs once the event loop is up.
void UpdateChecker::checkInBackground() {
    if (!AppFolder::main())
        return;
    if (consumeFailureMarker())
        inform(L("上次更新没有完成"),
               L("Sorvek 无法替换自己所在位置的应用包（可能是从 DMG "
                 "直接运行，或没有写入权限）。请把 Sorvek 拖到「应用程序」文件夹后再试，"
                 "或从下载页手动更新。"));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { check(false); }, Qt::QueuedConnection);
}

void UpdateChecker::checkInteractively() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { check(true); }, Qt::QueuedConnection);
}

// A call while another check is in flight skips the check but still calls `done`, so callers
// waiting on it always continue.
void UpdateChecker::check(bool userInitiated, std::function<void()> done) {
    if (inFlight) {
        finish(done);
        return;
    }
    inFlight = true;
    auto end = [done] {
        inFlight = false;
        finish(done);
    };
    fetchAppcast([userInitiated, end](std::optional<Appcast> appcast) {
        if (!appcast) {
            if (userInitiated)
                inform(L("检查更新失败"), L("暂时无法连接更新服务器，请稍后再试。"));
            end();
            return;
        }
        // An equal or older appcast version means nothing to install; a user-started check says
        // so, and a background one stays silent.
        if (!isNewer(appcast->version, currentVersion())) {
            if (userInitiated)
                inform(L("已是最新版本"), Lf("Sorvek %@ 已是最新。", {currentVersion()}));
            end();
            return;
        }
        const QString title = Lf("发现新版本 Sorvek %@", {appcast->version});
        std::optional<AppFolder> bundle = AppFolder::main();
        // Without an application folder there is nothing to replace in place.
        std::optional<QString> blocker =
            bundle ? installBlocker(bundle->path) : std::optional<QString>();
        if (blocker) {
            if (confirm(
                    title,
                    *blocker + QStringLiteral("\n\n") +
                        L("请先把 Sorvek 拖到「应用程序」文件夹再更新，或从下载页手动下载新版。"),
                    L("打开下载页")))
                openDownloadPage();
            end();
            return;
        }
        if (!confirmUpdate(title, pickNotes(*appcast), L("下载并安装"))) {
            end();
            return;
        }
        const QUrl url(appcast->url, QUrl::StrictMode);
        // The scheme is compared case-insensitively here; any other scheme, or an unparsable URL,
        // sends the user to the download page instead.
        if (!url.isValid() || url.scheme().toLower() != QLatin1String("https")) {
            openDownloadPage();
            end();
            return;
        }
        downloadAndInstall(url, appcast->version, end);
    });
}

// Bypasses the HTTP cache both ways and follows only redirects that are no less safe. The size cap
// is enforced while receiving, so an oversized reply aborts and fails below.
void UpdateChecker::fetchAppcast(std::function<void(std::optional<Appcast>)> done) {
    const QUrl url = settings().appcastURL;
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        done(std::nullopt);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kAppcastTimeoutMs);
    applyTls(request);
    QNetworkReply* reply = network().get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply](qint64 received, qint64) {
                         if (received > kMaxAppcastBytes)
                             reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
        reply->deleteLater();
        // A reply without an HTTP status, or with any status other than 200 (a 304 included),
        // counts as no appcast.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (reply->error() != QNetworkReply::NoError || !status.isValid() ||
            status.toInt() != 200) {
            done(std::nullopt);
            return;
        }
        // At most cap + 1 bytes are read; a longer body would not parse as one JSON object and is
        // rejected by decodeAppcast.
        done(decodeAppcast(reply->read(kMaxAppcastBytes + 1)));
    });
}

void UpdateChecker::download(const QUrl& url,
                             std::function<void(std::optional<std::string>)> done) {
    const std::string path = UpdateFiles::freshName(settings().temporaryFolder, "Sorvek-", ".tar");
    // O_EXCL and O_NOFOLLOW require a new file rather than an existing file or symlink at the
    // fresh name, and mode 0600 keeps it private to the user.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        done(std::nullopt);
        return;
    }
    auto file = std::make_shared<QFile>();
    // If QFile cannot take over the descriptor, it is closed here and the empty file removed
    // before reporting failure.
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        removeFile(path);
        done(std::nullopt);
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("X-Sorvek-Version", currentVersion().toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kDownloadTimeoutMs);
    applyTls(request);
    QNetworkReply* reply = network().get(request);
    // Shared so that both reply lambdas update the same flag and byte count, and the file stays
    // open until the last of them is gone.
    auto failed = std::make_shared<bool>(false);
    auto received = std::make_shared<qint64>(0);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, file, failed, received] {
        const QByteArray chunk = reply->readAll();
        *received += chunk.size();
        // The count is checked before writing, so a body over 1 GiB aborts at the first chunk past
        // the cap; a short write aborts the same way.
        if (*received > kMaxDownloadBytes || file->write(chunk) != chunk.size()) {
            *failed = true;
            reply->abort();
        }
    });
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, file, failed, received, path, done] {
            reply->deleteLater();
            // Bytes still buffered when the reply finishes are drained here under the same cap;
            // once `failed` is set they are not written.
            const QByteArray rest = reply->readAll();
            *received += rest.size();
            if (!*failed && (*received > kMaxDownloadBytes || file->write(rest) != rest.size()))
                *failed = true;
            const bool flushed = file->flush();
            file->close();
            // The status is not examined: an error page is kept and fails at extraction. Only a
            // failed transfer counts.
            const QNetworkReply::NetworkError error = reply->error();
            // For example a 404 arrives as ContentNotFoundError, which lies inside the first
            // range, so the transfer counts as complete and the page body stays as the archive.
            const bool httpStatus = (error >= QNetworkReply::ContentAccessDenied &&
                                     error <= QNetworkReply::UnknownContentError) ||
                                    (error >= QNetworkReply::InternalServerError &&
                                     error <= QNetworkReply::UnknownServerError);
            if (*failed || !flushed || (error != QNetworkReply::NoError && !httpStatus)) {
                removeFile(path);
                done(std::nullopt);
                return;
            }
            done(path);
        });
}

// Extracts into a fresh private folder under the temporary folder; a failed extraction removes the
// partial tree, so nothing is left behind.
std::optional<std::string> UpdateChecker::attach(const std::string& archivePath) {
    const std::string mountPoint =
        UpdateFiles::freshName(settings().temporaryFolder, "Sorvek-mnt-");
    if (!UpdateFiles::makePrivateFolder(mountPoint))
        return std::nullopt;
    if (!UpdateArchive::extract(archivePath, mountPoint)) {
        UpdateFiles::removeTree(mountPoint);
        return std::nullopt;
    }
    return mountPoint;
}

// Takes the first entry in readdir order that is a real directory (symlinks are skipped) and holds
// a regular info file, also checked with lstat; nullopt when none qualifies or the folder cannot
// be opened.
std::optional<std::string> UpdateChecker::firstApp(const std::string& mountPoint) {
    DIR* dir = ::opendir(mountPoint.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        const std::string candidate = mountPoint + "/" + name;
        struct stat info {};
        if (::lstat((candidate + "/" + AppFolder::infoFileName).c_str(), &info) == 0 &&
            S_ISREG(info.st_mode)) {
            found = candidate;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool UpdateChecker::verifySignature(const std::string& app) {
    return UpdateSignature::verify(app, settings().publicKey, settings().signerId);
}

bool UpdateChecker::verifyIdentity(const std::string& app, const QString& expectedVersion,
                                   const std::optional<QString>& expectedBundleID,
                                   const QString& installedVersion) {
    // The identifier must equal the running folder's; a missing identifier on either side refuses.
    std::optional<AppFolder> bundle = AppFolder::read(app);
    if (!bundle || !bundle->identifier || !expectedBundleID ||
        *bundle->identifier != *expectedBundleID)
        return false;
    // Neither version is newer than the other, so "1.2" matches an announced "1.2.0"; the package
    // must also be strictly newer than the installed version, so an equal or older package is
    // refused.
    if (!bundle->version || isNewer(*bundle->version, expectedVersion) ||
        isNewer(expectedVersion, *bundle->version))
        return false;
    if (!isNewer(*bundle->version, installedVersion))
        return false;
    // The signed manifest must name the same application and version.
    std::optional<UpdateSignature::Identity> declared = UpdateSignature::declaredIdentity(app);
    // Compared as exact strings, not with isNewer, so here "1.2" and "1.2.0" differ.
    return declared && declared->identifier == *bundle->identifier &&
           declared->version == *bundle->version;
}

bool UpdateChecker::copyApp(const std::string& from, const std::string& to) {
    return UpdateFiles::copyTree(from, to);
}

void UpdateChecker::detachMount(const std::string& mountPoint) {
    UpdateFiles::removeTree(mountPoint);
}

// Each step below checks its input, runs its blocking work on the pool and continues on the main
// thread; `bundle` is captured at the start, so the swap targets the folder that was running when
// the install began.
void UpdateChecker::downloadAndInstall(const QUrl& url, const QString& expectedVersion,
                                       std::function<void()> done) {
    const std::optional<AppFolder> bundle = AppFolder::main();
    if (!bundle) {
        openDownloadPage();
        finish(done);
        return;
    }
    download(url, [bundle, expectedVersion, done](std::optional<std::string> archive) {
        if (!archive) {
            inform(L("下载失败"), L("无法下载更新包，已为你打开下载页。"));
            openDownloadPage();
            finish(done);
            return;
        }
        const std::string file = *archive;
        inBackground<std::optional<std::string>>(
            [file] { return attach(file); },
            [=](std::optional<std::string> mounted) {
                if (!mounted) {
                    inform(L("更新包无效"), L("无法读取更新包，已为你打开下载页。"));
                    openDownloadPage();
                    removeFile(file);
                    finish(done);
                    return;
                }
                const std::string mount = *mounted;
                // On every failure after extraction: alert, optionally open the page, remove the
                // extracted tree on the pool and the archive now, then call done.
                auto fail = [mount, file, done](const QString& title, const QString& message,
                                                bool openPage) {
                    inform(title, message);
                    if (openPage)
                        openDownloadPage();
                    handoff::start(*QThreadPool::globalInstance(), [mount] { detachMount(mount); });
                    removeFile(file);
                    finish(done);
                };
                inBackground<std::optional<std::string>>(
                    [mount] { return firstApp(mount); },
                    [=](std::optional<std::string> found) {
                        if (!found) {
                            fail(L("更新包无效"), L("无法读取更新包，已为你打开下载页。"), true);
                            return;
                        }
                        const std::string app = *found;
                        inBackground<bool>(
                            [app] { return verifySignature(app); },
                            [=](bool signedOk) {
                                if (!signedOk) {
                                    fail(L("更新被拒绝"),
                                         L("下载的更新包签名不符（非预期开发者），已中止安装以保护"
                                           "你的安全。"),
                                         false);
                                    return;
                                }
                                // Read on the main thread and captured by value before the
                                // identity check runs on the pool.
                                const std::optional<QString> bundleID = bundle->identifier;
                                const QString installed = currentVersion();
                                inBackground<bool>(
                                    [=] {
                                        return verifyIdentity(app, expectedVersion, bundleID,
                                                              installed);
                                    },
                                    [=](bool identityOk) {
                                        if (!identityOk) {
                                            fail(
                                                L("更新被拒绝"),
                                                L("更新包与公告的版本或应用身份不符，已中止安装。"),
                                                false);
                                            return;
                                        }
                                        const std::string staging = UpdateFiles::freshName(
                                            settings().temporaryFolder, "Sorvek-update-");
                                        const std::string staged = staging + "/" + kStagedName;
                                        UpdateFiles::makePrivateFolder(
                                            staging); // a failure shows in the copy
                                        inBackground<bool>(
                                            [=] { return copyApp(app, staged); },
                                            [=](bool copied) {
                                                if (!copied) {
                                                    fail(L("安装失败"),
                                                         L("无法准备更新文件，已为你打开下载页。"),
                                                         true);
                                                    return;
                                                }
                                                // The extracted tree is removed before the relaunch;
                                                // the staging copy stays, for the swap script to
                                                // take.
                                                inBackground<bool>(
                                                    [mount] {
                                                        detachMount(mount);
                                                        return true;
                                                    },
                                                    [=](bool) {
                                                        removeFile(file);
                                                        // On success this quits the application; on failure
                                                        // it has already alerted and opened the download
                                                        // page, and done is called either way.
                                                        relaunchAfterSwap(staged, bundle->path);
                                                        finish(done);
                                                    });
                                            });
                                    });
                            });
                    });
            });
    });
}

// Run as sh -c with $1 the process id to wait for, $2 the staged folder, $3 the destination, $4
// the failure marker and $5 the executable inside the folder. It copies into a temporary folder
// beside the destination, swaps it in through a backup, and restores the backup if the last move
// fails. It then starts "$3/$5", whether new or old, and removes the staging folder.
QString UpdateChecker::swapScript() {
    // Never deletes anything but the folders it made itself, and never the last copy of the
    // application: a failed swap keeps the old folder (or its backup) and leaves the marker.
    return QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done\n"
                          "ok=0\n"
                          "incoming=\n"
                          "backup=\n"
                          "if incoming=$(mktemp -d -- \"$3.update-incoming.XXXXXXXX\") &&\n"
                          "    cp -R -P -p -- \"$2/.\" \"$incoming\"; then\n"
                          "    if backup=$(mktemp -d -- \"$3.update-backup.XXXXXXXX\") &&\n"
                          "        mv -T -- \"$3\" \"$backup\"; then\n"
                          "        if mv -T -- \"$incoming\" \"$3\"; then\n"
                          "            ok=1\n"
                          "        else\n"
                          "            mv -T -- \"$backup\" \"$3\"\n"
                          "        fi\n"
                          "    fi\n"
                          "fi\n"
                          "if [ \"$ok\" = 1 ]; then\n"
                          "    rm -rf -- \"$backup\"\n"
                          "else\n"
                          "    if [ -n \"$incoming\" ]; then rm -rf -- \"$incoming\"; fi\n"
                          "    if [ -n \"$backup\" ]; then rmdir -- \"$backup\" 2>/dev/null; fi\n"
                          "    touch -- \"$4\"\n"
                          "fi\n"
                          "\"$3/$5\" </dev/null >/dev/null 2>&1 &\n"
                          "rm -rf -- \"$(dirname -- \"$2\")\"");
}

QStringList UpdateChecker::swapArguments(qint64 pid, const std::string& staged,
                                         const std::string& destination, const std::string& marker,
                                         const std::string& executableInBundle) {
    auto arg = [](const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); };
    // "sh" fills $0, so the process id becomes $1 and the paths follow in the order the script
    // expects.
    return {QStringLiteral("-c"), swapScript(),     QStringLiteral("sh"), QString::number(pid),
            arg(staged),          arg(destination), arg(marker),          arg(executableInBundle)};
}

void UpdateChecker::relaunchAfterSwap(const std::string& staged, const std::string& destination) {
    const QStringList arguments =
        swapArguments(QCoreApplication::applicationPid(), staged, destination, failureMarkerPath(),
                      AppFolder::executableInBundle());
    // Paths the shell would receive altered (not UTF-8) are not handed to it.
    bool faithful = true;
    // A path counts as faithful only when decoding it to a QString and encoding it back gives the
    // same bytes.
    for (const std::string& p : {staged, destination})
        faithful = faithful && QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(p))) ==
                                   QByteArray::fromStdString(p);
    const auto& start = settings().startShell;
    if (!faithful || !start || !start(arguments)) {
        inform(L("安装失败"), L("无法完成替换，已为你打开下载页。"));
        openDownloadPage();
        return;
    }
    // Quitting ends this process, which ends the script's kill -0 wait so that the swap can begin.
    DesktopBridge::current().quitApplication();
}

} // namespace sorvek
