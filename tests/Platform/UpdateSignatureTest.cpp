/*
 * Tests that UpdateSignature::verify accepts an app folder only as signAppFolder signed it, with
 * the matching public key and the expected signer, and that declaredIdentity reads the identity
 * from the signed manifest. Each case builds a new folder with one data file and a relative link,
 * signs it, applies one change and then verifies it with the key and signer of that case. The
 * signature lives in _signature as manifest.json and manifest.sig, next to the signed content.
 */
#include "Platform/UpdateSignature.h"

#include "support/TempDir.h"
#include "support/UpdateTestKit.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {
namespace {

using test::kSigner;
using test::kAppId;

// Besides changes to the content, the cases show that an empty key or an empty expected signer is
// refused even for an untouched folder.
TEST(UpdateSignatureTest, AcceptsOnlyTheSignedFolderAsItIs) {
    const test::SigningKey key = test::SigningKey::generate();
    const test::SigningKey otherKey = test::SigningKey::generate();
    struct Case {
        const char* what;
        std::function<void(const std::string& app)> change;
        QByteArray publicKey;
        QString expectedSigner;
        bool accepted;
    } cases[] = {
        {"untouched", [](const std::string&) {}, key.publicKey, kSigner, true},
        {"other key", [](const std::string&) {}, otherKey.publicKey, kSigner, false},
        {"empty key", [](const std::string&) {}, QByteArray(), kSigner, false},
        {"other signer expected", [](const std::string&) {}, key.publicKey, "ZZZZZ99999", false},
        {"no signer expected", [](const std::string&) {}, key.publicKey, QString(), false},
        {"changed file",
         [](const std::string& app) {
             // "a" is replaced by "A", so the file keeps its one-byte size and only its content
             // differs.
             QFile f(QString::fromStdString(app + "/data/a.txt"));
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("A");
         },
         key.publicKey, kSigner, false},
        {"added file",
         [](const std::string& app) {
             // Opening for writing creates an empty file that was not in the manifest.
             QFile(QString::fromStdString(app + "/bin/extra")).open(QIODevice::WriteOnly);
         },
         key.publicKey, kSigner, false},
        {"removed file", [](const std::string& app) { ::unlink((app + "/data/a.txt").c_str()); },
         key.publicKey, kSigner, false},
        {"made executable",
         [](const std::string& app) { ::chmod((app + "/data/a.txt").c_str(), 0755); },
         key.publicKey, kSigner, false},
        {"link retargeted",
         [](const std::string& app) {
             ::unlink((app + "/current").c_str());
             ::symlink("/etc", (app + "/current").c_str());
         },
         key.publicKey, kSigner, false},
        {"manifest edited",
         [](const std::string& app) {
             // Appending a single space to the manifest is enough to make the signature fail.
             QFile f(QString::fromStdString(app + "/_signature/manifest.json"));
             f.open(QIODevice::Append);
             f.write(" ");
         },
         key.publicKey, kSigner, false},
        {"signature missing",
         [](const std::string& app) { ::unlink((app + "/_signature/manifest.sig").c_str()); },
         key.publicKey, kSigner, false},
        {"extra file among the signature files",
         [](const std::string& app) {
             // An unexpected file under _signature is refused, not just an unexpected file among
             // the content.
             QFile(QString::fromStdString(app + "/_signature/note")).open(QIODevice::WriteOnly);
         },
         key.publicKey, kSigner, false},
    };
    for (const Case& c : cases) {
        test::TempDir tmp;
        const std::string app = tmp / "Sorvek";
        test::writeAppFolder(app, kAppId, "2.0.0", {{"data/a.txt", "a"}});
        // The link is made before signing, so its target "data" is part of what is signed and
        // retargeting it to /etc is caught.
        ASSERT_EQ(::symlink("data", (app + "/current").c_str()), 0);
        test::signAppFolder(app, key, kSigner, kAppId, "2.0.0");
        // Each change is applied after signing, so only that change separates the folder from what
        // was signed.
        c.change(app);
        EXPECT_EQ(UpdateSignature::verify(app, c.publicKey, c.expectedSigner), c.accepted)
            << c.what;
    }
}

// declaredIdentity returns signer, identifier and version from the manifest, and nothing for a
// folder that does not exist.
TEST(UpdateSignatureTest, ManifestDeclaresItsIdentity) {
    const test::SigningKey key = test::SigningKey::generate();
    test::TempDir tmp;
    const std::string app = tmp / "Sorvek";
    test::writeAppFolder(app, kAppId, "2.0.0");
    test::signAppFolder(app, key, kSigner, kAppId, "2.0.0");
    auto identity = UpdateSignature::declaredIdentity(app);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->signer, kSigner);
    EXPECT_EQ(identity->identifier, kAppId);
    EXPECT_EQ(identity->version, "2.0.0");
    EXPECT_FALSE(UpdateSignature::declaredIdentity(tmp / "nothing"));
}

} // namespace
} // namespace sorvek
