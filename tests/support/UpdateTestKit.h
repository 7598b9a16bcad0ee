#pragma once

#include "Platform/DesktopBridge.h"
#include "support/WaitUntil.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QSslServer;

namespace sorvek::test {

// The application identifier the test application folders carry.
inline const QString kAppId = QStringLiteral("app.sorvek.Sorvek");
// The signer id the test packages are signed with.
inline const QString kSigner = QStringLiteral("ABCDE12345");

// An Ed25519 key pair made for one test.
struct SigningKey {
    QByteArray publicKey;  // raw 32 bytes
    QByteArray privateKey; // raw 32 bytes
    static SigningKey generate();
    QByteArray sign(const QByteArray& message) const; // 64 bytes
};

// Writes an application folder: bin/sorvek, bundle.json and the given extra files.
void writeAppFolder(const std::string& folder, const QString& identifier, const QString& version,
                    const QMap<QString, QByteArray>& extraFiles = {});
// Signs a folder: writes _signature/manifest.json and manifest.sig.
void signAppFolder(const std::string& folder, const SigningKey& key, const QString& signer,
                   const QString& identifier, const QString& version);

// One member of a tar archive written entry by entry, so that tests can write what a sound
// archiver never would.
struct TarMember {
    enum class Type { file, folder, link, hardlink, fifo } type = Type::file;
    std::string path;
    QByteArray contents; // files
    std::string target;  // links
    unsigned mode = 0644;
};
void writeTar(const std::string& archivePath, const std::vector<TarMember>& members);
// Every entry below a folder, as members under `prefix`.
std::vector<TarMember> membersOf(const std::string& folder, const std::string& prefix);

// A self-signed certificate for 127.0.0.1 and the client configuration that trusts it.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    static TestCertificate generate();
    QSslConfiguration clientConfiguration() const;
};

// A small HTTPS server on 127.0.0.1: each path answers a fixed status, content type and body.
class TestHttpsServer : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        QByteArray location; // for redirects
    };
    struct Request {
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names lower-cased
    };

    explicit TestHttpsServer(const TestCertificate& certificate);
    ~TestHttpsServer() override;
    bool listening() const;
    QUrl url(const QString& path) const;
    void route(const QByteArray& path, Response response);
    const std::vector<Request>& requests() const { return requests_; }

private:
    QSslServer* server_;
    QMap<QByteArray, Response> routes_;
    std::vector<Request> requests_;
};

// Records alerts, notifications and URL openings and answers alerts from a script (default:
// first button).
class RecordingDesktopBridge : public DesktopBridge {
public:
    std::vector<AlertRequest> alerts;
    std::vector<std::pair<QString, QString>> notifications; // title, message
    std::vector<QUrl> opened;
    QStringList clipboard;
    int quitRequests = 0;
    bool urlsOpen = true;
    std::function<int(const AlertRequest&)> answer;

    int runAlert(const AlertRequest& alert) override;
    bool openUrl(const QUrl& url) override;
    void copyToClipboard(const QString& text) override;
    void quitApplication() override;
    void notify(const QString& title, const QString& message) override;

    QStringList titles() const;
};

// Runs the current test again in a child process as another user (through setpriv), with
// SORVEK_TEST_UNPRIVILEGED set; answers its exit status, or kCannotDropPrivileges.
constexpr int kCannotDropPrivileges = -1000;
int rerunThisTestAs(unsigned uid);

// Writes a file at an absolute path, creating its parent folders.
void writeFileAt(const std::string& path, const std::string& contents);

// Names in a folder (not recursive), sorted.
QStringList entriesOf(const std::string& folder);

} // namespace sorvek::test
