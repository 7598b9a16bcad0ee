/*
 * Builds fixtures for update tests: signed application folders, tar archives written entry by
 * entry, a self-signed TLS certificate with a local HTTPS server that answers canned responses, a
 * desktop bridge that records what it is asked, and a way to rerun the current test as another
 * user. The pieces chain: a folder from writeAppFolder can be signed, read back as members by
 * membersOf, packed by writeTar and served by TestHttpsServer to a client built with
 * clientConfiguration. Failures to write a file or describe a folder throw std::runtime_error.
 */
#include "support/UpdateTestKit.h"

#include "Platform/UpdateSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek::test {

namespace {

// Creates missing parent folders first, so a nested relative path such as "lib/x/y.so" works in a
// fresh folder.
void writeFileAt(const QString& path, const QByteArray& contents, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(contents);
    f.close();
    // Qt permission flags are hex digits for owner, user, group and other, so 0x7755 gives
    // rwxr-xr-x on disk and 0x6644 gives rw-r--r--.
    f.setPermissions(executable ? QFile::Permissions(0x7755) : QFile::Permissions(0x6644));
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Ed25519 raw keys are 32 bytes each; both buffers are sized before OpenSSL copies into them, and
// the key object is freed when the unique_ptr goes.
SigningKey SigningKey::generate() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
    SigningKey out;
    // In and out parameter: it holds the buffer size going in and the written length coming out,
    // so it is reset to 32 before the second call.
    size_t len = 32;
    out.publicKey.resize(32);
    out.privateKey.resize(32);
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(out.publicKey.data()),
                                &len);
    len = 32;
    EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(out.privateKey.data()),
                                 &len);
    return out;
}

// Rebuilds the key from the raw 32 private bytes on each call, so a SigningKey is plain data that
// can be copied freely.
QByteArray SigningKey::sign(const QByteArray& message) const {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                     reinterpret_cast<const unsigned char*>(privateKey.constData()),
                                     32),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    QByteArray sig(64, '\0');
    size_t len = 64;
    // Ed25519 signs the whole message in one pass with no separate digest, hence the null digest
    // and a single EVP_DigestSign instead of update and final calls.
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                   reinterpret_cast<const unsigned char*>(message.constData()),
                   size_t(message.size()));
    return sig;
}

// The bundle.json version and identifier come from the arguments, with build fixed at "7";
// extraFiles keys are paths relative to the folder and may name subfolders.
void writeAppFolder(const std::string& folder, const QString& identifier, const QString& version,
                    const QMap<QString, QByteArray>& extraFiles) {
    const QString root = q(folder);
    writeFileAt(root + "/bin/sorvek", "#!/bin/sh\nexit 0\n", true);
    writeFileAt(root + "/bundle.json",
                QStringLiteral("{\"id\":\"%1\",\"version\":\"%2\",\"build\":\"7\"}")
                    .arg(identifier, version)
                    .toUtf8());
    for (auto it = extraFiles.begin(); it != extraFiles.end(); ++it)
        writeFileAt(root + "/" + it.key(), it.value());
}

// Call after every file of the folder is written: the manifest describes the folder as it is now,
// so files added later are not covered by the signature.
void signAppFolder(const std::string& folder, const SigningKey& key, const QString& signer,
                   const QString& identifier, const QString& version) {
    auto manifest = UpdateSignature::manifestFor(folder, {signer, identifier, version});
    if (!manifest)
        throw std::runtime_error("cannot describe " + folder);
    const QString sigFolder = q(folder) + "/" + UpdateSignature::folderName;
    writeFileAt(sigFolder + "/" + UpdateSignature::manifestName, *manifest);
    // The stored signature is the 64-byte Ed25519 signature over the exact manifest bytes written
    // beside it, encoded as Base64 text.
    writeFileAt(sigFolder + "/" + UpdateSignature::signatureName, key.sign(*manifest).toBase64());
}

// Writes a gzip-compressed pax tar in the members' order, with no checks on paths, so members may
// escape, repeat or link anywhere as a test needs.
void writeTar(const std::string& archivePath, const std::vector<TarMember>& members) {
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
    if (archive_write_open_filename(a, archivePath.c_str()) != ARCHIVE_OK)
        throw std::runtime_error("cannot write " + archivePath);
    for (const TarMember& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.path.c_str());
        // Only permission bits come from the member; owner, time and similar fields are left at
        // libarchive defaults.
        archive_entry_set_perm(e, m.mode);
        switch (m.type) {
        case TarMember::Type::file:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, m.contents.size());
            break;
        case TarMember::Type::folder:
            archive_entry_set_filetype(e, AE_IFDIR);
            break;
        case TarMember::Type::link:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, m.target.c_str());
            break;
        // A hard link is stored as a regular-file entry naming its target, with no size set and no
        // data written.
        case TarMember::Type::hardlink:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, m.target.c_str());
            break;
        case TarMember::Type::fifo:
            archive_entry_set_filetype(e, AE_IFIFO);
            break;
        }
        // The header must precede the data, and for files it carries the size that
        // archive_write_data then fills.
        archive_write_header(a, e);
        // Empty files and all other types get a header only.
        if (m.type == TarMember::Type::file && !m.contents.isEmpty())
            archive_write_data(a, m.contents.constData(), size_t(m.contents.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// The first member is the top folder itself with mode 0755, so extraction creates `prefix` before
// anything inside it.
std::vector<TarMember> membersOf(const std::string& folder, const std::string& prefix) {
    std::vector<TarMember> out{{TarMember::Type::folder, prefix, {}, {}, 0755}};
    QDirIterator it(q(folder),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    // Sorting makes the archive order repeatable, and each folder, being a prefix of its
    // children's paths, comes before them.
    paths.sort();
    for (const QString& p : paths) {
        const QFileInfo info(p);
        // Strips the folder and its slash: folder "/tmp/x", entry "/tmp/x/bin/sorvek" and prefix
        // "Sorvek" give "Sorvek/bin/sorvek".
        const std::string rel = prefix + "/" + p.mid(int(folder.size()) + 1).toStdString();
        TarMember m;
        m.path = rel;
        // Tested before isDir, which follows links, so a link to a folder is stored as a link;
        // links keep the default mode 0644.
        if (info.isSymLink()) {
            m.type = TarMember::Type::link;
            char buf[4096];
            ssize_t n = ::readlink(p.toLocal8Bit().constData(), buf, sizeof buf);
            m.target = std::string(buf, size_t(n));
        } else if (info.isDir()) {
            m.type = TarMember::Type::folder;
            m.mode = 0755;
        } else {
            QFile f(p);
            f.open(QIODevice::ReadOnly);
            m.contents = f.readAll();
            m.mode = info.isExecutable() ? 0755 : 0644;
        }
        out.push_back(std::move(m));
    }
    return out;
}

// Makes a P-256 key and a self-signed version 3 certificate (the field value 2 means v3) valid
// from an hour ago to a day ahead, so small clock skew does not reject it.
TestCertificate TestCertificate::generate() {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600 * 24);
    X509_set_pubkey(x, pkey);
    X509_NAME* name = X509_get_subject_name(x);
    // Clients matching an IP address check the subject alternative name, so the IP entry is added
    // below as well as the common name.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Subject and issuer are the same certificate, making it self-issued; CA:TRUE lets it serve as
    // its own trust anchor in clientConfiguration.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(x, pkey, EVP_sha256());

    // Writes PEM into a memory BIO and copies the bytes into a QByteArray before the BIO is freed;
    // the X509 and key are freed only after both copies exist.
    auto pem = [](auto write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        long len = BIO_get_mem_data(bio, &data);
        QByteArray out(data, int(len));
        BIO_free(bio);
        return out;
    };
    TestCertificate out;
    out.certificate = QSslCertificate(pem([x](BIO* b) { PEM_write_bio_X509(b, x); }));
    out.key = QSslKey(pem([pkey](BIO* b) {
                          PEM_write_bio_PrivateKey(b, pkey, nullptr, nullptr, 0, nullptr, nullptr);
                      }),
                      QSsl::Ec);
    X509_free(x);
    EVP_PKEY_free(pkey);
    return out;
}

QSslConfiguration TestCertificate::clientConfiguration() const {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    // Replaces the CA list with this one certificate, so a client using this configuration trusts
    // the test server and no system CA.
    c.setCaCertificates({certificate});
    return c;
}

TestHttpsServer::TestHttpsServer(const TestCertificate& certificate)
    : server_(new QSslServer(this)) {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(certificate.certificate);
    c.setPrivateKey(certificate.key);
    // The server never asks clients for certificates.
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(c);
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            auto* socket = static_cast<QSslSocket*>(s);
            // Each connection gets its own buffer, shared with its readyRead handler, so partial
            // reads accumulate until the blank line that ends the headers.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                Request request;
                // The request line "GET /a.tgz HTTP/1.1" splits on spaces, and element 1,
                // "/a.tgz", is the path; any query string stays in it, so "/a?x=1" does not match
                // route "/a".
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.path = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    // A header whose name is repeated keeps its last value; any request body is
                    // ignored.
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                               lines[i].mid(colon + 1).trimmed());
                }
                // Requests are recorded before the answer, whether or not a route matches.
                requests_.push_back(request);
                // Unrouted paths answer 404 with body "not found" as text/plain.
                Response r =
                    routes_.value(request.path, Response{404, "not found", "text/plain", {}});
                // The reason phrase is a fixed "X"; clients go by the status code.
                QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
                head += "Content-Type: " + r.contentType + "\r\n";
                head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
                if (!r.location.isEmpty())
                    head += "Location: " + r.location + "\r\n";
                // One request per connection: the server closes after answering, and the socket
                // deletes itself on disconnect.
                head += "Connection: close\r\n\r\n";
                socket->write(head + r.body);
                socket->disconnectFromHost();
            });
        }
    });
}

TestHttpsServer::~TestHttpsServer() = default;

bool TestHttpsServer::listening() const {
    return server_->isListening();
}

QUrl TestHttpsServer::url(const QString& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server_->serverPort()).arg(path));
}

void TestHttpsServer::route(const QByteArray& path, Response response) {
    routes_.insert(path, response);
}

// Without a scripted `answer`, alerts answer 0.
int RecordingDesktopBridge::runAlert(const AlertRequest& alert) {
    alerts.push_back(alert);
    return answer ? answer(alert) : 0;
}

bool RecordingDesktopBridge::openUrl(const QUrl& url) {
    opened.push_back(url);
    return urlsOpen;
}

void RecordingDesktopBridge::copyToClipboard(const QString& text) {
    clipboard << text;
}

void RecordingDesktopBridge::quitApplication() {
    ++quitRequests;
}

void RecordingDesktopBridge::notify(const QString& title, const QString& message) {
    notifications.emplace_back(title, message);
}

QStringList RecordingDesktopBridge::titles() const {
    QStringList out;
    for (const AlertRequest& a : alerts)
        out << a.title;
    return out;
}

// Answers the child's exit code (gtest's own), -1 when the child crashed, or kCannotDropPrivileges
// when setpriv is missing, the child does not start or it runs beyond 120 s.
int rerunThisTestAs(unsigned uid) {
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        return kCannotDropPrivileges;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The filter names only the running test, so the child binary runs this test alone.
    const QString filter =
        QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SORVEK_TEST_UNPRIVILEGED", "1");
    // HOME becomes /tmp and XDG_RUNTIME_DIR is dropped, and the working folder is "/", so the
    // child does not reach for the calling user's folders.
    env.insert("HOME", "/tmp");
    env.remove("XDG_RUNTIME_DIR");
    child.setProcessEnvironment(env);
    // The child's output goes straight to this process's output, so its gtest messages show in the
    // log.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setWorkingDirectory("/");
    child.start(setpriv, {QString("--reuid=%1").arg(uid), QString("--regid=%1").arg(uid),
                          "--clear-groups", "--", QCoreApplication::applicationFilePath(), filter});
    if (!child.waitForStarted() || !child.waitForFinished(120000))
        return kCannotDropPrivileges;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// Files written through this overload are never executable (mode rw-r--r--).
void writeFileAt(const std::string& path, const std::string& contents) {
    writeFileAt(QString::fromStdString(path), QByteArray::fromStdString(contents));
}

// Hidden and system entries are included; "." and ".." are not.
QStringList entriesOf(const std::string& folder) {
    QStringList out = QDir(q(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                QDir::Hidden | QDir::System);
    out.sort();
    return out;
}

} // namespace sorvek::test
