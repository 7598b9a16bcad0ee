#include "Platform/JsonSettingsFormat.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

namespace sorvek::JsonSettingsFormat {

namespace {

// Preferences are a few dozen small values.
constexpr qint64 kMaxBytes = 1024 * 1024;

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    map.clear();
    if (device.size() > kMaxBytes)
        return true;
    map = decode(device.read(kMaxBytes + 1));
    // Never report a format error: QSettings would then refuse to write a repaired file.
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    const QByteArray bytes = encode(map);
    return device.write(bytes) == bytes.size();
}

} // namespace

QSettings::Format format() {
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson, Qt::CaseSensitive);
    return registered;
}

QSettings::SettingsMap decode(const QByteArray& json) {
    QSettings::SettingsMap map;
    if (json.size() > kMaxBytes)
        return map;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return map;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isNull())
            map.insert(it.key(), it.value().toVariant());
    }
    return map;
}

QByteArray encode(const QSettings::SettingsMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QJsonValue value = QJsonValue::fromVariant(it.value());
        if (!value.isNull() && !value.isUndefined())
            object.insert(it.key(), value);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace sorvek::JsonSettingsFormat
