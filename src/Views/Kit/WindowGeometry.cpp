#include "Views/Kit/WindowGeometry.h"

#include "Platform/JsonSettingsFormat.h"
#include "Platform/PlatformLayout.h"

#include "Utilities/StateFile.h"

#include <QFile>
#include <QWidget>

namespace sorvek {

namespace {

// One flat JSON object; each window's geometry is a base64 string under "frame.<name>".
QString key(const QString& name) {
    return QStringLiteral("frame.") + name;
}

// Windows live on the main thread only; the file is read anew each time, which keeps several
// helpers of the process in step. It is never replaced while something unread stands there.
StateFile::Loaded<QVariantMap> stored() {
    return StateFile::load<QVariantMap>(QFile::encodeName(WindowGeometry::filePath()).toStdString(),
                                        &JsonSettingsFormat::decode, JsonSettingsFormat::kMaxBytes);
}

void store(const StateFile::Loaded<QVariantMap>& loaded) {
    if (loaded.mayReplace)
        StateFile::writeAtomically(QFile::encodeName(WindowGeometry::filePath()).toStdString(),
                                   JsonSettingsFormat::encode(loaded.value));
}

} // namespace

QString WindowGeometry::filePath() {
    const std::string folder = PlatformLayout::current()->configFolder();
    return QFile::decodeName(QByteArray::fromStdString(folder)) +
           QStringLiteral("/window-state.json");
}

bool WindowGeometry::restore(QWidget& window, const QString& name) {
    const QVariant saved = stored().value.value(key(name));
    if (saved.typeId() != QMetaType::QString)
        return false;
    const QByteArray geometry = QByteArray::fromBase64(saved.toString().toLatin1());
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void WindowGeometry::save(const QWidget& window, const QString& name) {
    auto loaded = stored();
    loaded.value.insert(key(name), QString::fromLatin1(window.saveGeometry().toBase64()));
    store(loaded);
}

bool WindowGeometry::has(const QString& name) {
    return stored().value.contains(key(name));
}

void WindowGeometry::remove(const QString& name) {
    auto loaded = stored();
    if (loaded.value.remove(key(name)) > 0)
        store(loaded);
}

} // namespace sorvek
