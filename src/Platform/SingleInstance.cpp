#include "Platform/SingleInstance.h"

#include "Platform/FileOwner.h"
#include "Platform/LockFile.h"
#include "Platform/PlatformLayout.h"
#include "Platform/UniqueFd.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

constexpr quint32 kMaxItemBytes = 4096;
constexpr char kMagic[] = "SORVEK1";
constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
// The sender's answer to kAccepted: it is still there and reports the hand-over as done.
constexpr char kConfirmed = 'C';

bool privateFolderOfMine(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

QByteArray frame(const std::string& item) {
    QByteArray out(kMagic, sizeof kMagic - 1);
    quint32 n = quint32(item.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((n >> shift) & 0xff));
    out.append(item.data(), qsizetype(item.size()));
    return out;
}

// A lock beside the socket, held while a start decides between handing over and listening,
// so that two simultaneous starts do not both listen. A start that holds it for longer than
// deciding takes is stuck (or stopped), and so is its instance: waiting is bounded.
LockFile startLock(const std::string& socketPath, int timeoutMs) {
    const size_t slash = socketPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : socketPath.substr(0, slash);
    UniqueFd folderFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::string name = socketPath + ".lock";
    return LockFile(folderFd ? folderFd.get() : -1, name.substr(slash + 1), name,
                    std::chrono::milliseconds(timeoutMs));
}

int remainingMs(const QDeadlineTimer& deadline) {
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

// The main thread of the process at the other end of a local socket (the one that answers):
// the processor time it has had, and whether it waits for a processor now.
struct Progress {
    unsigned long long ticks = 0;
    bool runnable = false;
};

std::optional<Progress> progressOf(pid_t pid) {
    if (pid <= 0)
        return std::nullopt;
    const std::string path =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    char buffer[1024];
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::nullopt;
    buffer[n] = '\0';
    // "pid (name) state ppid ...": the name may hold anything, so fields count from its end.
    const char* end = std::strrchr(buffer, ')');
    if (!end)
        return std::nullopt;
    char state = 0;
    unsigned long long user = 0, system = 0;
    if (std::sscanf(end + 1, " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &state,
                    &user, &system) != 3)
        return std::nullopt;
    return Progress{user + system, state == 'R'};
}

// One exchange with a running instance. It waits `patienceMs` from the last sign of life of the
// instance's main thread, not from the start: a busy instance on a loaded machine runs, or waits
// for a processor, and answers late; a stopped or hung one shows neither. Never more than
// kBusyAnswerMs in all.
class Patience {
public:
    Patience(const QLocalSocket& socket, int patienceMs)
        : patienceMs_(patienceMs), quiet_(patienceMs),
          whole_(std::max(patienceMs, kBusyAnswerMs)) {
        struct ucred cred {};
        socklen_t length = sizeof cred;
        if (socket.socketDescriptor() >= 0 &&
            ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred,
                         &length) == 0)
            peer_ = cred.pid;
        last_ = progressOf(peer_);
    }

    // Runs `step` (a wait of at most the milliseconds it is given: done, not yet, or never)
    // until it is done or never will be, or patience runs out.
    enum class Step { done, notYet, never };
    template <typename Wait>
    bool waitFor(Wait step) {
        for (;;) {
            const int slice = int(std::min<qint64>(
                {kLookMs, remaining(quiet_), remaining(whole_)}));
            const Step result = step(slice);
            if (result != Step::notYet)
                return result == Step::done;
            if (quiet_.hasExpired() || whole_.hasExpired())
                return false;
            const std::optional<Progress> now = progressOf(peer_);
            if (now && last_ && (now->runnable || now->ticks != last_->ticks))
                quiet_.setRemainingTime(patienceMs_);
            last_ = now;
        }
    }

private:
    static qint64 remaining(const QDeadlineTimer& deadline) {
        return std::max<qint64>(0, deadline.remainingTime());
    }

    static constexpr qint64 kLookMs = 250;
    // How long a running instance that keeps busy is waited for.
    static constexpr int kBusyAnswerMs = 30'000;
    const int patienceMs_;
    QDeadlineTimer quiet_;
    QDeadlineTimer whole_;
    pid_t peer_ = 0;
    std::optional<Progress> last_;
};

// One instance per user. A privileged run serves whichever home it is given (sudo -E, su
// without -), so its instance is that home's: a run on another home never hands its folder to
// it. The home is named by what it is (device and inode), by its path where it is missing.
std::string socketName() {
    if (!FileOwner::isPrivileged())
        return "sorvek.socket";
    const std::string home = PlatformLayout::current()->home;
    struct stat st {};
    if (::stat(home.c_str(), &st) == 0)
        return "sorvek-home-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) +
               ".socket";
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(home), QCryptographicHash::Sha256);
    return "sorvek-home-" + hash.toHex().left(16).toStdString() + ".socket";
}

} // namespace

std::string SingleInstance::defaultSocketPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && runtime[0] == '/' && privateFolderOfMine(runtime))
        return std::string(runtime) + "/" + socketName();
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    std::string folder = base + "/sorvek-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    if (!privateFolderOfMine(folder))
        return {};
    return folder + "/" + socketName();
}

SingleInstance::SingleInstance(std::string socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    stopListening();
}

void SingleInstance::stopListening() {
    if (!server_)
        return;
    server_->close(); // removes the socket file
    delete server_;
    server_ = nullptr;
}

std::optional<std::string> SingleInstance::acceptedLocalPath(const std::string& argument) {
    std::string path = argument;
    if (std::string_view(path).substr(0, 7) == "file://") {
        QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(path), QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile() ||
            !(url.host().isEmpty() || url.host() == QLatin1String("localhost")) || url.hasQuery() ||
            url.hasFragment())
            return std::nullopt;
        path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    }
    if (path.empty() || path.front() != '/' || path.size() > kMaxItemBytes ||
        path.find('\0') != std::string::npos)
        return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return path;
}

SingleInstance::Role SingleInstance::start(const std::optional<std::string>& item) {
    if (socketPath_.empty())
        return Role::failed;
    const LockFile lock = startLock(socketPath_, kStartLockMs);
    if (lock.state() == LockFile::State::busy)
        return Role::unanswered;
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(socketPath_));
    const bool connected = probe.waitForConnected(1000);
    // Still connecting: an instance listens but has let its queue of connections fill up.
    const bool queueFull = !connected && probe.state() == QLocalSocket::ConnectingState;
    probe.abort();
    if (queueFull)
        return Role::unanswered;
    if (!connected)
        return listen() ? Role::primary : Role::failed;
    switch (ask(item.value_or(std::string()), kAnswerMs)) {
    case Answer::accepted:
        return item ? Role::handedOver : Role::secondary;
    case Answer::refused:
        return Role::refused;
    case Answer::none:
        break;
    }
    return Role::unanswered;
}

bool SingleInstance::listen() {
    // Nothing answered while we hold the lock: whatever socket file is there is stale.
    QLocalServer::removeServer(QString::fromStdString(socketPath_));
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(QString::fromStdString(socketPath_))) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection())
            serve(s);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
        cred.uid != ::getuid()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A client that does not finish its exchange in time is dropped. Longer than a sender waits
    // from its connect (which comes before this accept), so a sender's confirmation is never cut
    // off here.
    QTimer::singleShot(kAnswerMs + 2000, socket, [socket] { socket->abort(); });
    auto buffer = std::make_shared<QByteArray>();
    // The accepted request, kept until its sender confirms.
    auto pending = std::make_shared<std::optional<std::string>>();
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer, pending] {
        *buffer += socket->readAll();
        if (*pending) {
            // Acted on only once the sender says it is still there: a sender that gave up
            // (its wait ran out while this instance was stopped or busy) has told its user that
            // nothing was handed over, and closed its end without confirming.
            if (buffer->isEmpty())
                return;
            const bool confirmed = buffer->front() == kConfirmed;
            const std::string item = std::move(**pending);
            pending->reset();
            socket->disconnectFromServer();
            if (!confirmed)
                return;
            if (item.empty())
                emit activationRequested();
            else
                emit itemReceived(item);
            return;
        }
        const qsizetype head = sizeof kMagic - 1 + 4;
        if (buffer->size() < head)
            return;
        if (!buffer->startsWith(kMagic)) {
            socket->abort();
            return;
        }
        quint32 n = 0;
        for (int i = 0; i < 4; ++i)
            n = (n << 8) | quint8(buffer->at(sizeof kMagic - 1 + i));
        if (n > kMaxItemBytes) {
            socket->abort();
            return;
        }
        if (buffer->size() < head + qsizetype(n))
            return;
        std::string item = buffer->mid(head, n).toStdString();
        buffer->remove(0, head + qsizetype(n));
        std::optional<std::string> accepted = acceptedLocalPath(item);
        // Only a plain path is accepted here, exactly as sent; nothing at all asks for the window.
        const bool ok = item.empty() || (accepted && *accepted == item);
        socket->write(QByteArray(1, ok ? kAccepted : kRefused));
        socket->flush();
        if (!ok) {
            socket->disconnectFromServer();
            return;
        }
        *pending = std::move(item);
    });
}

bool SingleInstance::handOver(const std::string& item, int timeoutMs) const {
    return ask(item, timeoutMs) == Answer::accepted;
}

SingleInstance::Answer SingleInstance::ask(const std::string& item, int timeoutMs) const {
    if (socketPath_.empty())
        return Answer::none;
    if (item.size() > kMaxItemBytes)
        return Answer::refused;
    // One deadline for the whole exchange, so that a stopped instance costs timeoutMs, not a
    // multiple of it.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath_));
    if (!socket.waitForConnected(remainingMs(deadline)))
        return Answer::none;
    socket.write(frame(item));
    if (!socket.waitForBytesWritten(remainingMs(deadline)))
        return Answer::none;
    // The answer takes the instance's main thread: it is waited for as long as that thread lives.
    Patience patience(socket, remainingMs(deadline));
    using Step = Patience::Step;
    if (!patience.waitFor([&](int ms) {
            if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(ms))
                return Step::done;
            return socket.state() == QLocalSocket::ConnectedState ? Step::notYet : Step::never;
        }))
        return Answer::none;
    char answer = 0;
    socket.getChar(&answer);
    if (answer != kAccepted)
        return Answer::refused;
    // The running instance acts only on this confirmation: without it (this start gave up
    // before the answer came) the hand-over it reports as failed never happens later.
    socket.write(QByteArray(1, kConfirmed));
    socket.flush();
    // The instance has answered, late perhaps: the confirmation gets a bound of its own.
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(timeoutMs))
        return Answer::none;
    return socket.state() == QLocalSocket::ConnectedState ? Answer::accepted : Answer::none;
}

} // namespace sorvek
