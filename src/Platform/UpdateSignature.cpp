/*
 * Builds and checks the signed manifest of an application folder. describe walks the folder
 * without following links and gives a Listing, an ordered map from relative path to Entry;
 * manifestFor turns that listing into compact JSON, while verify decodes a stored manifest into
 * the same Listing form and compares the two. verify checks the Ed25519 signature over the
 * manifest's stored bytes before decoding them, then the signer, then that the signature folder
 * holds only its two files and that every other entry matches. Both manifest readers go through
 * readSmallFile, which bounds how much is read.
 */
#include "Platform/UpdateSignature.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <fts.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

// Largest accepted manifest, 16 MiB; anything bigger makes verify and declaredIdentity fail.
constexpr qint64 kMaxManifestBytes = 16 * 1024 * 1024;
// The signature file holds only base64 text and surrounding blanks, so 1 KiB is the limit.
constexpr qint64 kMaxSignatureFileBytes = 1024;

// Fields a type does not use keep their defaults, so a folder from describe equals a folder from
// decodeEntry under the defaulted operator==.
struct Entry {
    enum class Type { folder, file, link } type = Type::file;
    qint64 size = 0;
    // Compared as bytes, so a manifest with upper-case hex never matches a listing.
    QByteArray sha256; // lower-case hex
    bool executable = false;
    QString target;

    bool operator==(const Entry&) const = default;
};

using Listing = std::map<QString, Entry>;

std::optional<QByteArray> sha256Of(const char* path) {
    int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The context is freed on every return; the descriptor is closed before finishing, whatever
    // happened.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
    char buf[1 << 16];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        // n == 0 is the end of the file; n < 0 has already set ok to false.
        if (n <= 0)
            break;
        ok = EVP_DigestUpdate(ctx.get(), buf, size_t(n)) == 1;
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        return std::nullopt;
    // toHex gives lower-case hex, 64 characters for SHA-256.
    return QByteArray(reinterpret_cast<const char*>(digest), int(len)).toHex();
}

// Every entry below the folder, keyed by its relative path.
std::optional<Listing> describe(const std::string& folder) {
    std::string root = folder;
    char* paths[] = {root.data(), nullptr};
    // The same options as in UpdateFiles: links are reported, not followed, and the walk stays on
    // one file system.
    FTS* fts = ::fts_open(paths, FTS_PHYSICAL | FTS_NOCHDIR | FTS_XDEV, nullptr);
    if (!fts)
        return std::nullopt;
    Listing out;
    bool ok = true;
    errno = 0;
    while (FTSENT* e = ::fts_read(fts)) {
        // The root itself must be a folder and gets no entry.
        if (e->fts_level == 0) {
            ok = e->fts_info == FTS_D || e->fts_info == FTS_DP;
            if (!ok)
                break;
            continue;
        }
        // Each folder is listed once, at its pre-order visit.
        if (e->fts_info == FTS_DP)
            continue;
        // Skips the folder and the slash after it: folder "/a/app" and fts_path "/a/app/bin/x"
        // give "bin/x".
        const QByteArray relBytes(e->fts_path + folder.size() + 1);
        const QString rel = QString::fromUtf8(relBytes);
        // A name that is not valid UTF-8 does not survive the round trip, and such a folder cannot
        // be described.
        if (rel.toUtf8() != relBytes) {
            ok = false;
            break;
        }
        Entry entry;
        switch (e->fts_info) {
        case FTS_D:
            entry.type = Entry::Type::folder;
            break;
        case FTS_F: {
            entry.type = Entry::Type::file;
            entry.size = e->fts_statp->st_size;
            entry.executable = (e->fts_statp->st_mode & S_IXUSR) != 0;
            auto hash = sha256Of(e->fts_accpath);
            if (!hash)
                ok = false;
            else
                entry.sha256 = *hash;
            break;
        }
        case FTS_SL:
        case FTS_SLNONE: {
            entry.type = Entry::Type::link;
            char target[PATH_MAX];
            // One byte is left over, and the target length is taken from n instead of a
            // terminator.
            ssize_t n = ::readlink(e->fts_accpath, target, sizeof target - 1);
            if (n < 0) {
                ok = false;
                break;
            }
            const QByteArray t(target, int(n));
            entry.target = QString::fromUtf8(t);
            ok = entry.target.toUtf8() == t;
            break;
        }
        default:
            ok = false;
        }
        if (!ok)
            break;
        // fts gives each path once, so emplace never meets a duplicate here.
        out.emplace(rel, std::move(entry));
        errno = 0;
    }
    if (ok && errno != 0)
        ok = false;
    ::fts_close(fts);
    if (!ok)
        return std::nullopt;
    return out;
}

const char* typeName(Entry::Type t) {
    switch (t) {
    case Entry::Type::folder:
        return "dir";
    case Entry::Type::file:
        return "file";
    case Entry::Type::link:
        return "link";
    }
    return "";
}

std::optional<Entry> decodeEntry(const QJsonObject& o) {
    Entry e;
    const QString type = o.value("type").toString();
    // The key counts include "path": a folder has path and type, a file adds size, sha256 and
    // executable, and a link adds target, so an unknown extra key refuses the entry.
    if (type == "dir" && o.size() == 2) {
        e.type = Entry::Type::folder;
    } else if (type == "file" && o.size() == 5) {
        e.type = Entry::Type::file;
        QJsonValue size = o.value("size");
        QJsonValue hash = o.value("sha256");
        QJsonValue exec = o.value("executable");
        if (!size.isDouble() || !hash.isString() || !exec.isBool())
            return std::nullopt;
        double s = size.toDouble();
        // JSON numbers arrive as doubles; only whole values from 0 to 9e15 are taken, and that
        // range converts to qint64 exactly.
        if (s < 0 || s > 9.0e15 || s != double(qint64(s)))
            return std::nullopt;
        e.size = qint64(s);
        e.sha256 = hash.toString().toLatin1();
        e.executable = exec.toBool();
    } else if (type == "link" && o.size() == 3) {
        e.type = Entry::Type::link;
        QJsonValue target = o.value("target");
        if (!target.isString())
            return std::nullopt;
        e.target = target.toString();
    } else {
        return std::nullopt;
    }
    return e;
}

struct Manifest {
    UpdateSignature::Identity identity;
    Listing entries;
};

std::optional<Manifest> decodeManifest(const QByteArray& bytes) {
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // The format must be the number 1, and every identity field must be a string.
    if (o.value("format") != QJsonValue(1) || !o.value("signer").isString() ||
        !o.value("id").isString() || !o.value("version").isString() ||
        !o.value("entries").isArray())
        return std::nullopt;
    Manifest m;
    m.identity = {o.value("signer").toString(), o.value("id").toString(),
                  o.value("version").toString()};
    for (const QJsonValue& v : o.value("entries").toArray()) {
        if (!v.isObject() || !v.toObject().value("path").isString())
            return std::nullopt;
        auto entry = decodeEntry(v.toObject());
        // A path listed twice refuses the whole manifest, since emplace keeps the first and
        // reports the duplicate.
        if (!entry || !m.entries.emplace(v.toObject().value("path").toString(), *entry).second)
            return std::nullopt;
    }
    return m;
}

std::optional<QByteArray> readSmallFile(const std::string& path, qint64 limit) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // Reading one byte more than the limit tells a file of exactly limit bytes from a larger one.
    QByteArray data = f.read(limit + 1);
    if (data.size() > limit)
        return std::nullopt;
    return data;
}

bool ed25519Verify(const QByteArray& publicKey, const QByteArray& signature,
                   const QByteArray& message) {
    // Raw Ed25519 keys are 32 bytes and signatures 64; other sizes fail before OpenSSL is called.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                    size_t(publicKey.size())),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, so the digest argument is null and the whole message is
    // verified in one call.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(),
                            reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size())) == 1;
}

std::string signatureFile(const std::string& appFolder, const char* name) {
    return appFolder + "/" + UpdateSignature::folderName + "/" + name;
}

} // namespace

std::optional<QByteArray> UpdateSignature::manifestFor(const std::string& appFolder,
                                                       const Identity& identity) {
    auto listing = describe(appFolder);
    if (!listing)
        return std::nullopt;
    QJsonArray entries;
    const QString signatureFolder = QString::fromUtf8(folderName);
    // Listing is ordered, so the same folder always gives entries in the same order and the same
    // bytes.
    for (const auto& [path, e] : *listing) {
        if (path == signatureFolder || path.startsWith(signatureFolder + '/'))
            continue;
        QJsonObject o{{"path", path}, {"type", typeName(e.type)}};
        if (e.type == Entry::Type::file) {
            // Written as a JSON number, which decodeEntry reads back only up to 9e15.
            o.insert("size", double(e.size));
            o.insert("sha256", QString::fromLatin1(e.sha256));
            o.insert("executable", e.executable);
        } else if (e.type == Entry::Type::link) {
            o.insert("target", e.target);
        }
        entries.append(o);
    }
    QJsonObject m{{"format", 1},
                  {"signer", identity.signer},
                  {"id", identity.identifier},
                  {"version", identity.version},
                  {"entries", entries}};
    // Compact output; these exact bytes are what the signature covers and what verify checks.
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
}

bool UpdateSignature::verify(const std::string& appFolder, const QByteArray& publicKey,
                             const QString& expectedSigner) {
    // An empty expected signer always fails, even if a manifest names an empty signer.
    if (expectedSigner.isEmpty())
        return false;
    auto manifestBytes = readSmallFile(signatureFile(appFolder, manifestName), kMaxManifestBytes);
    auto signatureText =
        readSmallFile(signatureFile(appFolder, signatureName), kMaxSignatureFileBytes);
    if (!manifestBytes || !signatureText)
        return false;
    auto signature = QByteArray::fromBase64Encoding(signatureText->trimmed(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // The signature is checked on the bytes as stored, before any decoding, so the JSON parser
    // sees only signed input.
    if (!signature || !ed25519Verify(publicKey, *signature, *manifestBytes))
        return false;
    auto manifest = decodeManifest(*manifestBytes);
    if (!manifest || manifest->identity.signer != expectedSigner)
        return false;
    auto listing = describe(appFolder);
    if (!listing)
        return false;
    // The signature folder holds the two signature files and nothing else.
    const QString sigFolder = QString::fromUtf8(folderName);
    const QString manifestPath = sigFolder + '/' + manifestName;
    const QString signaturePath = sigFolder + '/' + signatureName;
    Listing rest;
    // Entries are moved into rest; listing is not used after the loop.
    for (auto& [path, e] : *listing) {
        if (path == sigFolder) {
            if (e.type != Entry::Type::folder)
                return false;
        } else if (path == manifestPath || path == signaturePath) {
            if (e.type != Entry::Type::file)
                return false;
        } else if (path.startsWith(sigFolder + '/')) {
            return false;
        } else {
            rest.emplace(path, std::move(e));
        }
    }
    // Map equality needs the same paths and, for each one, the same type, size, hash, execute bit
    // and target.
    return rest == manifest->entries;
}

std::optional<UpdateSignature::Identity>
UpdateSignature::declaredIdentity(const std::string& appFolder) {
    // The manifest is decoded without checking its signature, so this identity is only what the
    // file claims.
    auto bytes = readSmallFile(signatureFile(appFolder, manifestName), kMaxManifestBytes);
    if (!bytes)
        return std::nullopt;
    auto manifest = decodeManifest(*bytes);
    if (!manifest)
        return std::nullopt;
    return manifest->identity;
}

} // namespace sorvek
