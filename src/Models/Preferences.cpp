#include "Models/Preferences.h"

#include "Platform/JsonSettingsFormat.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/PostToMain.h"
#include "Utilities/StateFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <mutex>
#include <optional>

namespace sorvek {

namespace {

// The stored values, read once from the file; every change is written through at once.
struct PrefsStore {
    std::mutex mutex;
    QVariantMap registered;
    std::optional<QVariantMap> stored;
    bool mayReplace = true;
    bool unsaved = false;
    std::string path;

    // With the mutex held.
    QVariantMap& values() {
        if (!stored) {
            path = PlatformLayout::current()->configFolder() + "/preferences.json";
            auto loaded = StateFile::load<QVariantMap>(path, &JsonSettingsFormat::decode,
                                                       JsonSettingsFormat::kMaxBytes);
            stored = std::move(loaded.value);
            mayReplace = loaded.mayReplace;
        }
        return *stored;
    }

    // With the mutex held. A failed write is tried again by the next change or sync.
    void save() {
        values();
        unsaved =
            mayReplace && !StateFile::writeAtomically(path, JsonSettingsFormat::encode(*stored));
    }
};

PrefsStore& prefsStore() {
    static PrefsStore s;
    return s;
}

} // namespace

Preferences* Preferences::instance() {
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
    std::lock_guard lock(s.mutex);
    QVariant stored = s.values().value(key);
    if (stored.isValid())
        return stored;
    return s.registered.value(key);
}

bool Preferences::hasValue(const QString& key) {
    return value(key).isValid();
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    {
        PrefsStore& s = prefsStore();
        std::lock_guard lock(s.mutex);
        s.values().insert(key, value);
        s.save();
    }
    instance()->notify(key);
}

void Preferences::remove(const QString& key) {
    remove(QStringList{key});
}

void Preferences::remove(const QStringList& keys) {
    {
        PrefsStore& s = prefsStore();
        std::lock_guard lock(s.mutex);
        for (const QString& key : keys)
            s.values().remove(key);
        s.save();
    }
    for (const QString& key : keys)
        instance()->notify(key);
}

QString Preferences::filePath() {
    PrefsStore& s = prefsStore();
    std::lock_guard lock(s.mutex);
    s.values();
    return QFile::decodeName(QByteArray::fromStdString(s.path));
}

void Preferences::sync() {
    PrefsStore& s = prefsStore();
    std::lock_guard lock(s.mutex);
    if (s.unsaved)
        s.save();
}

void Preferences::resetForTesting() {
    PrefsStore& s = prefsStore();
    std::lock_guard lock(s.mutex);
    s.registered.clear();
    s.stored.reset();
    s.mayReplace = true;
    s.unsaved = false;
}

void Preferences::notify(const QString& key) {
    if (QThread::currentThread() == thread()) {
        emit changed(key);
        return;
    }
    postToMain(QPointer<Preferences>(this), [key](Preferences& p) { emit p.changed(key); });
}

} // namespace sorvek
