#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace sorvek {

// The signature of an application folder: _signature/manifest.json lists every other entry
// of the folder (relative path; folder, file with size, SHA-256 and execute bit, or link with
// its target) together with the signer, the application's identifier and its version;
// _signature/manifest.sig holds the base64 Ed25519 signature of the manifest's exact bytes.
class UpdateSignature {
public:
    static constexpr const char* folderName = "_signature";
    static constexpr const char* manifestName = "manifest.json";
    static constexpr const char* signatureName = "manifest.sig";

    struct Identity {
        QString signer;
        QString identifier;
        QString version;
    };

    // The manifest for a folder as it is now (its _signature folder left out); nothing when an
    // entry cannot be described (unreadable, a device, a name that is not UTF-8).
    static std::optional<QByteArray> manifestFor(const std::string& appFolder,
                                                 const Identity& identity);

    // True only when the signature verifies with the public key (raw 32 bytes), the manifest
    // names the expected signer, and the folder holds exactly the manifest's entries.
    static bool verify(const std::string& appFolder, const QByteArray& publicKey,
                       const QString& expectedSigner);

    // The identity a manifest declares; nothing when it does not decode.
    static std::optional<Identity> declaredIdentity(const std::string& appFolder);
};

} // namespace sorvek
