/*
 * Keeps stored preferences in one KeyedStateFile and registered defaults in a mutex-guarded map,
 * reading the file first and the map second. Every setter goes through the file's change() and
 * then notify(), which emits `changed` directly on the object's thread or posts it there from any
 * other thread.
 */
#include "Models/Preferences.h"

#include "Platform/PlatformLayout.h"
#include "Utilities/KeyedStateFile.h"
#include "Utilities/PostToMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <mutex>

namespace sorvek {

namespace {

struct PrefsStore {
    std::mutex mutex; // guards `registered`
    QVariantMap registered;
    KeyedStateFile file{"sorvek.prefs.save"};

    // The file of the current layout, from the first use until the store is reset.
    KeyedStateFile& opened() {
        // Opened lazily with the layout current at first use; the path then stays until
        // resetForTesting() closes the file.
        if (!file.inUse())
            file.use(PlatformLayout::current()->configFolder() + "/preferences.json");
        return file;
    }
};

// Never destroyed: its queue may still be writing while the process exits, and quit must not
// wait for a write that hangs on a network disk.
PrefsStore& prefsStore() {
    static auto* s = new PrefsStore;
    return *s;
}

} // namespace

Preferences* Preferences::instance() {
    // Moved to the application's thread so that notify()'s thread() test compares against it; if
    // created before the application exists, it stays on the creating thread.
    static Preferences* object = [] {
        auto* p = new Preferences;
        if (QCoreApplication* app = QCoreApplication::instance())
            p->moveToThread(app->thread());
        return p;
    }();
    return object;
}

void Preferences::registerDefaults(const QVariantMap& defaults) {
    PrefsStore& s = prefsStore();
    std::lock_guard lock(s.mutex);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        s.registered.insert(it.key(), it.value());
}

QVariant Preferences::value(const QString& key) {
    PrefsStore& s = prefsStore();
    QVariant stored = s.opened().value(key);
    if (stored.isValid())
        return stored;
    // The mutex covers only the defaults map; the file is read without it.
    std::lock_guard lock(s.mutex);
    return s.registered.value(key);
}

bool Preferences::hasValue(const QString& key) {
    return value(key).isValid();
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    // An invalid QVariant means removal, so it is never stored.
    if (!value.isValid()) {
        remove(key);
        return;
    }
    prefsStore().opened().change({{key, value}});
    instance()->notify(key);
}

void Preferences::remove(const QString& key) {
    remove(QStringList{key});
}

void Preferences::remove(const QStringList& keys) {
    QVariantMap changes;
    for (const QString& key : keys)
        changes.insert(key, QVariant());
    prefsStore().opened().change(changes);
    // One notification per key, whether or not the key had a stored value.
    for (const QString& key : keys)
        instance()->notify(key);
}

QString Preferences::filePath() {
    return QFile::decodeName(QByteArray::fromStdString(prefsStore().opened().path()));
}

bool Preferences::sync(std::optional<std::chrono::milliseconds> bound) {
    return prefsStore().opened().flush(bound);
}

void Preferences::resetForTesting() {
    PrefsStore& s = prefsStore();
    s.file.close();
    std::lock_guard lock(s.mutex);
    s.registered.clear();
}

void Preferences::notify(const QString& key) {
    if (QThread::currentThread() == thread()) {
        emit changed(key);
        return;
    }
    // From another thread the emit is handed to postToMain() with the key captured by value.
    postToMain(QPointer<Preferences>(this), [key](Preferences& p) { emit p.changed(key); });
}

} // namespace sorvek
