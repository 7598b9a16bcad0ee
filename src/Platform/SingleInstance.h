#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace sorvek {

// One running instance per user (for a privileged run, per home it serves): the first listens
// on a local socket in the user's runtime folder; a later start hands its item over, or without
// one asks the running instance to come forward, and ends. Only the same user may connect, and
// the receiving side checks each item again before passing it on, and acts on it only when the
// start, having read the answer, confirms: a start that gave up waiting has said that nothing was
// handed over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,    // this process listens; items from later starts arrive as itemReceived
        handedOver, // a running instance took the item: this process should end (status 0)
        secondary,  // another instance runs and was asked to come forward: nothing to hand over
        refused,    // the running instance did not take the item: it names nothing there (status 1)
        unanswered, // another instance holds the channel but did not answer in time (status 1)
        failed,     // no channel could be made: this process goes on alone
    };

    // $XDG_RUNTIME_DIR/sorvek.socket when that folder is the user's own and private; else a
    // private folder of this user in the temporary folder. A privileged run's socket is named
    // after the home it serves (sorvek-home-DEVICE-INODE.socket).
    static std::string defaultSocketPath();

    explicit SingleInstance(std::string socketPath = defaultSocketPath(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // item: an already accepted local path (see acceptedLocalPath), or nothing. Bounded: a running
    // instance that is stopped or hung is answered with unanswered after a few seconds; one that
    // is busy (its main thread runs, or waits for a processor) is waited for, up to 30 s.
    Role start(const std::optional<std::string>& item);

    // Closes the channel of a primary instance that is ending: later starts no longer reach it.
    void stopListening();

    // Hands an item to a running instance; false when none answers within timeoutMs or it
    // refuses. An empty item only asks it to come forward.
    bool handOver(const std::string& item, int timeoutMs = kAnswerMs) const;

    // A path from outside (command line, the channel): accepted when it is absolute, local and
    // names something that exists; "file://" URLs of this machine count as their path.
    static std::optional<std::string> acceptedLocalPath(const std::string& argument);

    // How long a start waits for a running instance to answer (from its last sign of life), and
    // for another start to decide.
    static constexpr int kAnswerMs = 3000;
    static constexpr int kStartLockMs = 5000;

signals:
    void itemReceived(const std::string& path);
    // A later start without an item: the user wants the running instance's window.
    void activationRequested();

private:
    enum class Answer { accepted, refused, none };
    Answer ask(const std::string& item, int timeoutMs) const;
    bool listen();
    void serve(QLocalSocket* socket);

    std::string socketPath_;
    QLocalServer* server_ = nullptr;
};

} // namespace sorvek
