#pragma once

#include "Models/AppDetails.h"

#include <QFuture>
#include <QString>

#include <optional>
#include <string>

namespace sorvek {

class AppBundle;
class AppMetadataProvider;

// Details of application bundles, loaded on a background pool and cached by path for the
// life of the process. A path with nothing on disk gives no record and is not cached.
class AppDetailsStore {
public:
    // The cached record at once, else a load on the store's pool (see runOnPool for how to
    // bring the answer to the main thread).
    static QFuture<std::optional<AppDetails>> details(const std::string& path);
    static std::optional<AppDetails> cached(const std::string& path);

    // The signing certificate's holder, from the platform's metadata provider.
    static std::optional<QString> signingVendor(const std::string& bundlePath,
                                                const AppMetadataProvider& metadata);
    // The holder name of a signing identity such as "<kind>: <holder> (<team>)".
    static std::optional<QString> vendorName(const QString& authority);
    // The holder named by the first line of a copyright notice.
    static std::optional<QString> copyrightHolder(const QString& notice);

private:
    static std::optional<AppDetails> load(const std::string& path);
    static std::optional<QString> vendor(const std::string& path, const AppBundle* bundle,
                                         const AppMetadataProvider& metadata);
    static QString strippingSentencePeriod(const QString& text);
};

} // namespace sorvek
