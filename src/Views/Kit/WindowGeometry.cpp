#include "Views/Kit/WindowGeometry.h"

#include "Platform/JsonSettingsFormat.h"
#include "Platform/PlatformLayout.h"

#include <QFile>
#include <QSettings>
#include <QWidget>

#include <memory>

namespace sorvek {

namespace {

// One flat JSON object; each window's geometry is a base64 string under "frame.<name>".
QString key(const QString& name) {
    return QStringLiteral("frame.") + name;
}

// Windows live on the main thread only, so a fresh QSettings per call is enough; it reads the
// file anew each time, which keeps several helpers of the process in step.
std::unique_ptr<QSettings> settings() {
    return std::make_unique<QSettings>(WindowGeometry::filePath(), JsonSettingsFormat::format());
}

} // namespace

QString WindowGeometry::filePath() {
    const std::string folder = PlatformLayout::current()->configFolder();
    return QFile::decodeName(QByteArray::fromStdString(folder)) +
           QStringLiteral("/window-state.json");
}

bool WindowGeometry::restore(QWidget& window, const QString& name) {
    const QVariant stored = settings()->value(key(name));
    if (stored.typeId() != QMetaType::QString)
        return false;
    const QByteArray geometry = QByteArray::fromBase64(stored.toString().toLatin1());
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void WindowGeometry::save(const QWidget& window, const QString& name) {
    auto s = settings();
    s->setValue(key(name), QString::fromLatin1(window.saveGeometry().toBase64()));
    s->sync();
}

bool WindowGeometry::has(const QString& name) {
    return settings()->contains(key(name));
}

void WindowGeometry::remove(const QString& name) {
    auto s = settings();
    s->remove(key(name));
    s->sync();
}

} // namespace sorvek
