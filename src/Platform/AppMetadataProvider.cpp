/*
 * Keeps the process-wide metadata provider in a shared slot that is allocated on the heap, never
 * freed and starts with the system provider. setCurrent replaces the provider and current hands
 * out a shared pointer to it. The system provider answers unknown for last use, date added and
 * signer, and finds a store receipt by whether the receipt file exists.
 */
#include "Platform/AppMetadataProvider.h"

#include "Utilities/SharedSlot.h"

#include <sys/stat.h>

namespace sorvek {

namespace {

SharedSlot<const AppMetadataProvider>& providerSlot() {
    // Never destroyed, like the layout: pool threads may still ask it while the process ends.
    static auto* provider = new SharedSlot<const AppMetadataProvider>{
        std::make_shared<const SystemAppMetadataProvider>()};
    return *provider;
}

} // namespace

std::shared_ptr<const AppMetadataProvider> AppMetadataProvider::current() {
    return providerSlot().load();
}

void AppMetadataProvider::setCurrent(std::shared_ptr<const AppMetadataProvider> provider) {
    // Passing null puts the system provider back.
    if (!provider)
        provider = std::make_shared<const SystemAppMetadataProvider>();
    providerSlot().store(std::move(provider));
}

AppMetadataProvider::LastUse SystemAppMetadataProvider::lastUsed(const std::string&) const {
    return LastUse::unknown();
}

std::optional<Date> SystemAppMetadataProvider::dateAdded(const std::string&) const {
    return std::nullopt;
}

std::optional<std::string> SystemAppMetadataProvider::signingAuthority(const std::string&) const {
    return std::nullopt;
}

bool SystemAppMetadataProvider::hasStoreReceipt(const std::string& bundlePath) const {
    struct stat st {};
    // Any failure of stat, including a missing bundle, counts as no receipt.
    return ::stat((bundlePath + "/Contents/_MASReceipt/receipt").c_str(), &st) == 0;
}

} // namespace sorvek
