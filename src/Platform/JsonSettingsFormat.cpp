/*
 * Converts settings between a QVariantMap and the indented text of one flat JSON object. Null
 * values are left out in both directions, so neither side keeps a key that holds nothing.
 */
#include "Platform/JsonSettingsFormat.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sorvek::JsonSettingsFormat {

std::optional<QVariantMap> decode(const QByteArray& json) {
    if (json.size() > kMaxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QVariantMap map;
    const QJsonObject object = document.object();
    // Null members are skipped rather than kept as invalid QVariants, so {"a": null, "b": 1}
    // decodes to a map holding only b.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isNull())
            map.insert(it.key(), it.value().toVariant());
    }
    return map;
}

QByteArray encode(const QVariantMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QJsonValue value = QJsonValue::fromVariant(it.value());
        if (!value.isNull() && !value.isUndefined())
            object.insert(it.key(), value);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace sorvek::JsonSettingsFormat
