#pragma once

#include <QByteArray>
#include <QSettings>

namespace sorvek::JsonSettingsFormat {

// A QSettings format storing one flat JSON object, so a value keeps its type across a
// restart: the text "5" stays text, the number 5 a number, a list a list. Registered once.
QSettings::Format format();

// The file's format, as the registered functions use it. A file that is not a JSON object
// (or is too large) reads as empty, so the next write replaces it with a valid one.
QSettings::SettingsMap decode(const QByteArray& json);
QByteArray encode(const QSettings::SettingsMap& map);

} // namespace sorvek::JsonSettingsFormat
