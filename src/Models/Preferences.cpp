#include "Models/Preferences.h"

#include "Utilities/PostToMain.h"
#include "Platform/JsonSettingsFormat.h"
#include "Platform/PlatformLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <memory>
#include <mutex>

namespace sorvek {

namespace {

// Every change is synced by the store itself, under its mutex. QSettings would also sync from
// a posted event on its own thread, outside that mutex, racing readers on other threads.
class ExplicitlySyncedSettings : public QSettings {
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(event);
    }
};

struct PrefsStore {
    std::mutex mutex;
    QVariantMap registered;
    std::unique_ptr<ExplicitlySyncedSettings> settings;

    // With the mutex held. QSettings objects are reentrant, not thread-safe: one instance,
    // always under the mutex.
    QSettings& file() {
        if (!settings) {
            const std::string folder = PlatformLayout::current()->configFolder();
            const QString path = QFile::decodeName(QByteArray::fromStdString(folder)) +
                                 QStringLiteral("/preferences.json");
            settings =
                std::make_unique<ExplicitlySyncedSettings>(path, JsonSettingsFormat::format());
        }
        return *settings;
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
    QVariant stored = s.file().value(key);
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
        s.file().setValue(key, value);
        s.file().sync();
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
            s.file().remove(key);
        s.file().sync();
    }
    for (const QString& key : keys)
        instance()->notify(key);
}

QString Preferences::filePath() {
    PrefsStore& s = prefsStore();
    std::lock_guard lock(s.mutex);
    return s.file().fileName();
}

void Preferences::sync() {
    PrefsStore& s = prefsStore();
    std::lock_guard lock(s.mutex);
    s.file().sync();
}

void Preferences::resetForTesting() {
    PrefsStore& s = prefsStore();
    std::lock_guard lock(s.mutex);
    s.registered.clear();
    s.settings.reset();
}

void Preferences::notify(const QString& key) {
    if (QThread::currentThread() == thread()) {
        emit changed(key);
        return;
    }
    postToMain(QPointer<Preferences>(this), [key](Preferences& p) { emit p.changed(key); });
}

} // namespace sorvek
