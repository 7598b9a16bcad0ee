#pragma once

#include <QObject>

#include <optional>
#include <string>

namespace sorvek {

class SingleInstance;

// Receives the folders (or files) handed to the program from outside: "Open With Sorvek" in a
// file manager and later starts of `sorvek <path>` reach the running instance through the
// single-instance channel. The item waits as the pending item until a window takes it, and is
// announced with sorvekAnalyze. Main thread only.
class SorvekServiceProvider : public QObject {
    Q_OBJECT
public:
    static SorvekServiceProvider& shared();

    // Makes the path the pending item (replacing an earlier one) and announces it. The path is
    // not checked for being a folder: the scan flow deals with a file.
    void deliver(const std::string& path);
    // The pending item, which is cleared.
    std::optional<std::string> takePendingURL();

    // The first item of a list of opened URLs or paths, accepted only when it is a local,
    // absolute path of something that exists; an empty list delivers nothing. True when
    // something was delivered.
    bool deliverFirst(const QStringList& items);

    // At launch: installs the desktop entry of a program run from its application folder and
    // delivers whatever the single-instance channel receives.
    void install(SingleInstance& channel);

signals:
    // "SorvekAnalyze": the delivered path.
    void sorvekAnalyze(const std::string& path);

private:
    std::optional<std::string> pendingURL_;
};

} // namespace sorvek
