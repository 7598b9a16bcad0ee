#include "Views/Kit/WindowGeometry.h"

#include "Models/PersistentStores.h"
#include "Utilities/KeyedStateFile.h"

#include <QFile>
#include <QWidget>

namespace sorvek {

namespace {

// One flat JSON object; each window's geometry is a base64 string under "frame.<name>".
QString key(const QString& name) {
    return QStringLiteral("frame.") + name;
}

KeyedStateFile& windowState() {
    return PersistentStores::windowFrames();
}

} // namespace

QString WindowGeometry::filePath() {
    return QFile::decodeName(QByteArray::fromStdString(windowState().path()));
}

bool WindowGeometry::restore(QWidget& window, const QString& name) {
    const QVariant saved = windowState().value(key(name));
    if (saved.typeId() != QMetaType::QString)
        return false;
    const QByteArray geometry = QByteArray::fromBase64(saved.toString().toLatin1());
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void WindowGeometry::save(const QWidget& window, const QString& name) {
    const QString geometry = QString::fromLatin1(window.saveGeometry().toBase64());
    windowState().change({{key(name), geometry}});
}

bool WindowGeometry::has(const QString& name) {
    return windowState().contains(key(name));
}

void WindowGeometry::remove(const QString& name) {
    if (has(name))
        windowState().change({{key(name), QVariant()}});
}

bool WindowGeometry::flush(std::optional<std::chrono::milliseconds> bound) {
    return windowState().flush(bound);
}

} // namespace sorvek
