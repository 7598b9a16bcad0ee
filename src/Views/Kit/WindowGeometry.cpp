/*
 * Stores window geometries and splitter states by name in a key-value store shared through
 * PersistentStores::windowFrames. Each saved blob is kept as a base64 Latin-1 string. Reads decode
 * it back and ignore any value that is not a string. Writes go through the store's change(), and
 * flush() passes the wait bound on to the store.
 */
#include "Views/Kit/WindowGeometry.h"

#include "Models/PersistentStores.h"
#include "Utilities/KeyedStateFile.h"

#include <QFile>
#include <QSplitter>
#include <QWidget>

namespace sorvek {

namespace {

// One flat JSON object; each window's geometry is a base64 string under "frame.<name>", each
// splitter's state one under "splitter.<name>".
QString key(const QString& name) {
    return QStringLiteral("frame.") + name;
}

QString splitterKey(const QString& name) {
    return QStringLiteral("splitter.") + name;
}

// A missing key or a value of another type yields an empty array, which the callers treat as
// nothing saved.
QByteArray saved(const QString& key) {
    const QVariant value = PersistentStores::windowFrames().value(key);
    if (value.typeId() != QMetaType::QString)
        return {};
    return QByteArray::fromBase64(value.toString().toLatin1());
}

KeyedStateFile& windowState() {
    return PersistentStores::windowFrames();
}

} // namespace

QString WindowGeometry::filePath() {
    return QFile::decodeName(QByteArray::fromStdString(windowState().path()));
}

bool WindowGeometry::restore(QWidget& window, const QString& name) {
    const QByteArray geometry = saved(key(name));
    // An empty blob stops here, so restoreGeometry is not called and the window stays as it is.
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

bool WindowGeometry::restoreSplitter(QSplitter& splitter, const QString& name) {
    const QByteArray state = saved(splitterKey(name));
    return !state.isEmpty() && splitter.restoreState(state);
}

void WindowGeometry::saveSplitter(const QSplitter& splitter, const QString& name) {
    windowState().change(
        {{splitterKey(name), QString::fromLatin1(splitter.saveState().toBase64())}});
}

void WindowGeometry::save(const QWidget& window, const QString& name) {
    const QString geometry = QString::fromLatin1(window.saveGeometry().toBase64());
    windowState().change({{key(name), geometry}});
}

bool WindowGeometry::hasSplitter(const QString& name) {
    return windowState().contains(splitterKey(name));
}

bool WindowGeometry::has(const QString& name) {
    return windowState().contains(key(name));
}

void WindowGeometry::remove(const QString& name) {
    // A null QVariant is written for the key, and only when the key exists, so removing an unsaved
    // name changes nothing.
    if (has(name))
        windowState().change({{key(name), QVariant()}});
}

bool WindowGeometry::flush(std::optional<std::chrono::milliseconds> bound) {
    return windowState().flush(bound);
}

} // namespace sorvek
