#pragma once

#include "Utilities/Date.h"

#include <memory>
#include <optional>
#include <string>

namespace sorvek {

// What the platform records about an application bundle beyond its own files: when it was
// last opened and added, who signed it, whether it came with a store receipt. Where the
// platform keeps no such record the answer is "unknown", never a made-up date.
class AppMetadataProvider {
public:
    // The platform's last-use record of an application.
    struct LastUse {
        enum class State { unknown, neverUsed, used };
        State state = State::unknown;
        Date date{};

        static LastUse unknown() { return {}; }
        static LastUse neverUsed() { return {State::neverUsed, {}}; }
        static LastUse usedAt(Date d) { return {State::used, d}; }
        std::optional<Date> dateIfUsed() const {
            return state == State::used ? std::optional<Date>(date) : std::nullopt;
        }
    };

    virtual ~AppMetadataProvider() = default;

    // `neverUsed` only when the platform indexes application use and has no use on record.
    virtual LastUse lastUsed(const std::string& bundlePath) const = 0;
    // Whether the platform keeps last-use records at all; without them every lastUsed answer
    // is unknown and rules built on the time since last use never apply.
    virtual bool recordsLastUse() const { return true; }
    // When the bundle was added to its folder.
    virtual std::optional<Date> dateAdded(const std::string& bundlePath) const = 0;
    // Common name of the certificate that signed the bundle's code.
    virtual std::optional<std::string> signingAuthority(const std::string& bundlePath) const = 0;
    virtual bool hasStoreReceipt(const std::string& bundlePath) const = 0;

    // The process-wide provider; safe from any thread. Tests install a fake one.
    static std::shared_ptr<const AppMetadataProvider> current();
    static void setCurrent(std::shared_ptr<const AppMetadataProvider> provider);
};

// This platform's records: no usage index, no added-to-folder date and no code signatures, so
// those answer unknown; the store receipt is the file the store leaves inside the bundle.
class SystemAppMetadataProvider : public AppMetadataProvider {
public:
    LastUse lastUsed(const std::string& bundlePath) const override;
    bool recordsLastUse() const override { return false; }
    std::optional<Date> dateAdded(const std::string& bundlePath) const override;
    std::optional<std::string> signingAuthority(const std::string& bundlePath) const override;
    bool hasStoreReceipt(const std::string& bundlePath) const override;
};

} // namespace sorvek
