#pragma once

#include <QByteArray>
#include <QMap>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

namespace sorvek {

// Keeps the program up to date from the update server: the check (when, the appcast, version
// comparison, release notes, prompts, the failure marker) and the installation (download,
// extraction into a private read-only folder, signature and identity checks, staging, and the
// swap script that replaces the application folder once the program has quit). Main thread;
// the blocking steps run on the thread pool one at a time and are awaited. At most one check
// or installation runs at a time.
class UpdateChecker {
public:
    struct Appcast {
        QString version;
        QString url;
        std::optional<QString> notes;
        std::optional<QMap<QString, QString>> notesI18N; // "notes_i18n"
    };

    // Everything the updater takes from the build and the machine; tests replace it.
    struct Settings {
        QUrl appcastURL;      // base address + "/appcast.json"; only https is fetched
        QUrl downloadPageURL; // opened whenever the program cannot or may not update itself
        QByteArray publicKey; // Ed25519, raw 32 bytes
        QString signerId;
        std::string temporaryFolder; // downloads, extraction and staging
        // The TLS trust of the update server; the system's when absent.
        std::optional<QSslConfiguration> tls;
        // Starts "/bin/sh" with these arguments, detached; true when it started.
        std::function<bool(const QStringList& arguments)> startShell;

        static Settings fromBuild();
    };
    static void configure(Settings settings);
    static const Settings& settings();

    // Launch: only from an application folder. Shows the failure marker's alert once, then
    // checks silently.
    static void checkInBackground();
    // The menu command "检查更新…".
    static void checkInteractively();
    // One whole check; `done` runs when it has ended (also when it did not start).
    static void check(bool userInitiated, std::function<void()> done = {});
    static bool isInFlight();

    static void fetchAppcast(std::function<void(std::optional<Appcast>)> done);
    static std::optional<Appcast> decodeAppcast(const QByteArray& json);
    static QString currentVersion();
    static bool isNewer(const QString& version, const QString& than);
    static QString pickNotes(const Appcast& appcast);
    static QString pickNotes(const Appcast& appcast, const QString& language);
    // The interface's language for release notes: the forced one, else the localisation
    // chosen for the system's languages, else "zh-Hans".
    static QString notesLanguage();
    static std::optional<QString> installBlocker(const std::string& bundlePath);

    static void inform(const QString& title, const QString& message);
    static bool confirm(const QString& title, const QString& message, const QString& ok);
    static bool confirmUpdate(const QString& title, const QString& notes, const QString& ok);

    static bool consumeFailureMarker();
    static std::string failureMarkerPath(); // creates the data folder
    static QUrl downloadPageURL();

    // Installation of an accepted version; `done` runs when it has ended without handing over
    // (after a hand-over the program is asked to quit, and `done` runs as well).
    static void downloadAndInstall(const QUrl& url, const QString& expectedVersion,
                                   std::function<void()> done);
    static void download(const QUrl& url, std::function<void(std::optional<std::string>)> done);
    static std::optional<std::string> attach(const std::string& archivePath);
    static std::optional<std::string> firstApp(const std::string& mountPoint);
    static bool verifySignature(const std::string& app);
    static bool verifyIdentity(const std::string& app, const QString& expectedVersion,
                               const std::optional<QString>& expectedBundleID,
                               const QString& installedVersion);
    static bool copyApp(const std::string& from, const std::string& to);
    static void detachMount(const std::string& mountPoint);
    static void relaunchAfterSwap(const std::string& staged, const std::string& destination);

    // The swap script and its arguments for "/bin/sh": -c, the script, "sh", the process id,
    // the staged folder, the installed folder, the failure marker and the executable's path
    // inside the folder.
    static QString swapScript();
    static QStringList swapArguments(qint64 pid, const std::string& staged,
                                     const std::string& destination, const std::string& marker,
                                     const std::string& executableInBundle);
};

} // namespace sorvek
