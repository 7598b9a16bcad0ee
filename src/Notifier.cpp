#include "Notifier.h"

#include "BuildSettings.h"
#include "Platform/AppFolder.h"
#include "Platform/DesktopNotifications.h"

namespace sorvek {

namespace {

// The freedesktop notification service needs no installed bundle: an ordinary build names
// itself with the identifier it was built with.
std::optional<QString> identifier() {
    std::optional<AppFolder> bundle = AppFolder::main();
    if (bundle && bundle->identifier && !bundle->identifier->isEmpty())
        return bundle->identifier;
    const QString built = QString::fromUtf8(BuildSettings::bundleId);
    if (built.isEmpty())
        return std::nullopt;
    return built;
}

} // namespace

bool Notifier::requestAuthorizationIfNeeded(bool notifyCleanupDone, bool largeFileAlert) {
    return (notifyCleanupDone || largeFileAlert) && identifier().has_value();
}

void Notifier::post(const QString& title, const QString& body) {
    if (!identifier())
        return;
    post(QDBusConnection::sessionBus(), title, body);
}

bool Notifier::post(const QDBusConnection& bus, const QString& title, const QString& body) {
    std::optional<QString> id = identifier();
    if (!id)
        return false;
    return DesktopNotifications::post(bus, QStringLiteral("Sorvek"), *id, title, body);
}

} // namespace sorvek
