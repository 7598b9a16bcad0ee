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

// The stored values, read once from the file; every change is written through at once. A write
// sets and removes only the keys changed here, in the file as it is then, so another process
// sharing the file keeps its own changes; where there is no file, all values are written.
struct PrefsStore {
    std::mutex mutex;
    QVariantMap registered;
    std::optional<QVariantMap> stored;
    bool mayReplace = true;
    // False while `stored` stands for a file a passing error kept from being read.
    bool complete = true;
    // Keys changed and not saved yet: the value to set, or an invalid one to remove the key.
    QVariantMap unsaved;
    std::string path;

    // With the mutex held. Read again after a passing error while nothing waits to be saved.
    QVariantMap& values() {
        if (!stored || (!complete && unsaved.isEmpty())) {
            path = PlatformLayout::current()->configFolder() + "/preferences.json";
            auto loaded = StateFile::load<QVariantMap>(path, &JsonSettingsFormat::decode,
                                                       JsonSettingsFormat::kMaxBytes);
            stored = std::move(loaded.value);
            mayReplace = loaded.mayReplace || loaded.passingError;
            complete = !loaded.passingError;
        }
        return *stored;
    }

    // With the mutex held; an invalid value removes the key.
    void change(const QString& key, const QVariant& value) {
        QVariantMap& map = values();
        if (value.isValid())
            map.insert(key, value);
        else
            map.remove(key);
        if (mayReplace)
            unsaved.insert(key, value);
    }

    // With the mutex held. A failed write is tried again by the next change or sync.
    void save() {
        if (unsaved.isEmpty())
            return;
        auto modified = StateFile::modify<QVariantMap>(
            path, &JsonSettingsFormat::decode, &JsonSettingsFormat::encode,
            [this](QVariantMap& file, bool missing) {
                if (missing) {
                    file = *stored;
                    return;
                }
                for (auto it = unsaved.cbegin(); it != unsaved.cend(); ++it) {
                    if (it.value().isValid())
                        file.insert(it.key(), it.value());
                    else
                        file.remove(it.key());
                }
            },
            JsonSettingsFormat::kMaxBytes);
        if (modified.saved == StateFile::Saved::failed)
            return;
        if (modified.saved == StateFile::Saved::written && !complete) {
            stored = std::move(modified.value);
            complete = true;
        }
        unsaved.clear();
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
        s.change(key, value);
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
            s.change(key, QVariant());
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
    s.save();
}

void Preferences::resetForTesting() {
    PrefsStore& s = prefsStore();
    std::lock_guard lock(s.mutex);
    s.registered.clear();
    s.stored.reset();
    s.mayReplace = true;
    s.complete = true;
    s.unsaved.clear();
}

void Preferences::notify(const QString& key) {
    if (QThread::currentThread() == thread()) {
        emit changed(key);
        return;
    }
    postToMain(QPointer<Preferences>(this), [key](Preferences& p) { emit p.changed(key); });
}

} // namespace sorvek
