#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace sorvek {

// The preference store: values the user set, kept in $XDG_CONFIG_HOME/Sorvek/preferences.json,
// over registered defaults that live in memory only and are never written. A key reads its
// stored value, else its registered default, else nothing. Safe from any thread; `changed`
// is emitted on the main thread after a key's stored value is set or removed. A change is
// written on the store's own queue (KeyedStateFile): setting a value never waits on the disk.
class Preferences : public QObject {
    Q_OBJECT
public:
    static Preferences* instance();

    static void registerDefaults(const QVariantMap& defaults);
    // Stored value, else registered default; invalid when the key has neither.
    static QVariant value(const QString& key);
    static bool hasValue(const QString& key);
    static void setValue(const QString& key, const QVariant& value);
    static void remove(const QString& key);
    static void remove(const QStringList& keys);
    // The file the store uses (for the current layout when it was opened).
    static QString filePath();
    // Writes what is pending and waits for it, at most `bound`; true when it is on disk.
    static bool sync(std::optional<std::chrono::milliseconds> bound = std::nullopt);

    // Drops the registered defaults and reopens the file of the current layout.
    static void resetForTesting();

signals:
    void changed(const QString& key);

private:
    Preferences() = default;
    void notify(const QString& key);
};

} // namespace sorvek
