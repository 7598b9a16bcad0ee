#include "Notifier.h"

#include "Platform/AppFolder.h"
#include "Platform/DesktopNotifications.h"

namespace sorvek {

namespace {

std::optional<QString> identifier() {
    std::optional<AppFolder> bundle = AppFolder::main();
    if (!bundle || !bundle->identifier || bundle->identifier->isEmpty())
        return std::nullopt;
    return bundle->identifier;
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
