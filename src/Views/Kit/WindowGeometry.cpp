#include "Views/Kit/WindowGeometry.h"

#include "Platform/JsonSettingsFormat.h"
#include "Platform/PlatformLayout.h"

#include "Utilities/StateFile.h"

#include <QFile>
#include <QWidget>

#include <functional>

namespace sorvek {

namespace {

// One flat JSON object; each window's geometry is a base64 string under "frame.<name>".
QString key(const QString& name) {
    return QStringLiteral("frame.") + name;
}

std::string path() {
    return QFile::encodeName(WindowGeometry::filePath()).toStdString();
}

// Windows live on the main thread only; the file is read anew each time, which keeps several
// helpers of the process in step.
QVariantMap stored() {
    return StateFile::load<QVariantMap>(path(), &JsonSettingsFormat::decode,
                                        JsonSettingsFormat::kMaxBytes)
        .value;
}

// Changes one key of the file as it is now, so what another window or process stored stays.
// It is never replaced while something unread stands there.
void change(const std::function<void(QVariantMap&)>& edit) {
    StateFile::modify<QVariantMap>(
        path(), &JsonSettingsFormat::decode, &JsonSettingsFormat::encode,
        [&](QVariantMap& values, bool) { edit(values); }, JsonSettingsFormat::kMaxBytes);
}

} // namespace

QString WindowGeometry::filePath() {
    const std::string folder = PlatformLayout::current()->configFolder();
    return QFile::decodeName(QByteArray::fromStdString(folder)) +
           QStringLiteral("/window-state.json");
}

bool WindowGeometry::restore(QWidget& window, const QString& name) {
    const QVariant saved = stored().value(key(name));
    if (saved.typeId() != QMetaType::QString)
        return false;
    const QByteArray geometry = QByteArray::fromBase64(saved.toString().toLatin1());
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void WindowGeometry::save(const QWidget& window, const QString& name) {
    const QString geometry = QString::fromLatin1(window.saveGeometry().toBase64());
    change([&](QVariantMap& values) { values.insert(key(name), geometry); });
}

bool WindowGeometry::has(const QString& name) {
    return stored().contains(key(name));
}

void WindowGeometry::remove(const QString& name) {
    if (has(name))
        change([&](QVariantMap& values) { values.remove(key(name)); });
}

} // namespace sorvek
