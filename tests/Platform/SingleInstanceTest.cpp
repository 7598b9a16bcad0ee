#include "Platform/SingleInstance.h"

#include "support/ChildRole.h"
#include "support/TempDir.h"
#include "support/UpdateTestKit.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorvek {
namespace {

TEST(SingleInstanceTest, AcceptsOnlyLocalAbsoluteExistingPaths) {
    test::TempDir tmp;
    tmp.makeDir("a folder");
    const std::string file = tmp.writeFile("f.txt", "x");
    const std::string folder = tmp / "a folder";
    struct Case {
        std::string argument;
        std::optional<std::string> accepted;
    } cases[] = {
        {folder, folder},
        {file, file}, // files are passed on; the scan flow deals with them
        {"file://" + tmp.path() + "/a%20folder", folder},
        {"file://localhost" + tmp.path() + "/a%20folder", folder},
        {"file://elsewhere" + tmp.path(), std::nullopt},
        {"https://example.com" + tmp.path(), std::nullopt},
        {"a folder", std::nullopt},
        {"./a folder", std::nullopt},
        {tmp / "missing", std::nullopt},
        {"", std::nullopt},
        {"/" + std::string(5000, 'a'), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleInstance::acceptedLocalPath(c.argument), c.accepted) << c.argument;
}

// The second process of the hand-over test: hands its item to the socket's instance.
int handOverChild() {
    const QByteArray socket = qgetenv("SORVEK_TEST_SOCKET");
    SingleInstance instance(socket.toStdString());
    const QByteArray item = qgetenv("SORVEK_TEST_ITEM");
    if (qgetenv("SORVEK_TEST_RAW") == "1") {
        if (instance.handOver(item.toStdString())) {
            std::fprintf(stderr, "a raw hand-over was accepted\n");
            return 1;
        }
        return 0;
    }
    if (item.isEmpty()) {
        if (instance.start(std::nullopt) != SingleInstance::Role::secondary) {
            std::fprintf(stderr, "a start without an item found no running instance\n");
            return 1;
        }
        return 0;
    }
    if (instance.start(item.toStdString()) != SingleInstance::Role::handedOver) {
        std::fprintf(stderr, "the item was not handed over\n");
        return 1;
    }
    return 0;
}
const bool handOverRole = test::registerChildRole("single-instance-hand-over", &handOverChild);

int runChild(const std::string& socket, const std::string& item, bool raw) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SORVEK_TEST_SOCKET", QString::fromStdString(socket));
    env.insert("SORVEK_TEST_ITEM", QString::fromStdString(item));
    env.insert("SORVEK_TEST_RAW", raw ? "1" : "0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromStdString(test::childRoleArgument("single-instance-hand-over"))});
    // The primary answers on this thread's event loop while the child waits.
    if (!child.waitForStarted() ||
        !test::waitUntil([&] { return child.state() == QProcess::NotRunning; }, 30000))
        return -1;
    if (child.exitCode() != 0)
        ADD_FAILURE() << child.readAll().toStdString();
    return child.exitCode();
}

TEST(SingleInstanceTest, HandsOverBetweenProcesses) {
    test::TempDir tmp;
    const std::string socket = tmp / "sorvek.socket";
    SingleInstance primary(socket);
    std::vector<std::string> received;
    int activations = 0;
    QObject::connect(&primary, &SingleInstance::itemReceived,
                     [&](const std::string& path) { received.push_back(path); });
    QObject::connect(&primary, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_EQ(primary.start(std::nullopt), SingleInstance::Role::primary);

    const std::string folder = tmp.makeDir("to scan");
    EXPECT_EQ(runChild(socket, folder, false), 0);
    EXPECT_EQ(received, std::vector<std::string>({folder}));

    // The receiving side checks again: a path that does not exist is refused.
    EXPECT_EQ(runChild(socket, tmp / "missing", true), 0);
    EXPECT_EQ(runChild(socket, "relative", true), 0);
    EXPECT_EQ(received.size(), 1u);

    EXPECT_EQ(activations, 0);

    // Without an item a later start asks the running instance for its window.
    EXPECT_EQ(runChild(socket, "", false), 0);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstanceTest, ReplacesAStaleSocket) {
    test::TempDir tmp;
    const std::string socket = tmp / "sorvek.socket";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd); // the file stays, nobody listens

    SingleInstance instance(socket);
    EXPECT_EQ(instance.start(tmp / "missing"), SingleInstance::Role::primary);
}

sockaddr_un addressOf(const std::string& socket) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket.c_str());
    return addr;
}

// A later start's side of the exchange, by hand: sends `item` and leaves without confirming,
// before the answer or right after reading it, as a start whose wait ran out does.
void sendAndGiveUp(const std::string& socket, const std::string& item, bool afterTheAnswer) {
    const sockaddr_un addr = addressOf(socket);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    std::string message = "SORVEK1";
    for (int shift = 24; shift >= 0; shift -= 8)
        message += char((item.size() >> shift) & 0xff);
    message += item;
    EXPECT_EQ(::write(fd, message.data(), message.size()), ssize_t(message.size()));
    if (afterTheAnswer) {
        char answer = 0;
        EXPECT_EQ(::read(fd, &answer, 1), 1);
        EXPECT_EQ(answer, 'A');
    }
    ::close(fd);
}

// A start that gave up has told its user that nothing was handed over: the running instance,
// when it gets to the request later, must not act on it after all. A start that waits for the
// answer still hands over.
TEST(SingleInstanceTest, ARequestWhoseSenderGaveUpIsNotActedOn) {
    test::TempDir tmp;
    const std::string socket = tmp / "sorvek.socket";
    SingleInstance primary(socket);
    std::vector<std::string> received;
    int activations = 0;
    QObject::connect(&primary, &SingleInstance::itemReceived,
                     [&](const std::string& path) { received.push_back(path); });
    QObject::connect(&primary, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_EQ(primary.start(std::nullopt), SingleInstance::Role::primary);
    const std::string given = tmp.makeDir("given up");
    const std::string handed = tmp.makeDir("handed over");

    const struct {
        const char* what;
        std::string item;
        bool afterTheAnswer;
    } cases[] = {
        {"an item, gone before the answer", given, false},
        {"an item, gone right after the answer", given, true},
        {"a request for the window, gone before the answer", "", false},
        {"a request for the window, gone right after the answer", "", true},
    };
    for (const auto& c : cases) {
        // The answer needs this thread's event loop, so the sender runs beside it.
        auto sent = std::async(std::launch::async,
                               [&] { sendAndGiveUp(socket, c.item, c.afterTheAnswer); });
        ASSERT_TRUE(test::waitUntil([&] {
            return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        })) << c.what;
        sent.get();
    }
    // A start that waits for its answer afterwards: once it has been served, so has every
    // request before it.
    auto later = std::async(std::launch::async, [&] {
        SingleInstance instance(socket);
        return instance.handOver(handed);
    });
    ASSERT_TRUE(test::waitUntil(
        [&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(later.get());
    ASSERT_TRUE(test::waitUntil([&] { return !received.empty(); }, 5000));
    test::waitUntil([] { return false; }, 200); // anything still queued gets its turn
    EXPECT_EQ(received, std::vector<std::string>({handed}));
    EXPECT_EQ(activations, 0);
}

// A running instance whose main thread is busy for longer than a start waits for a silent one
// (a loaded machine, a sanitizer) is slow, not hung: the start waits while it runs, and hands over.
TEST(SingleInstanceTest, ABusyInstanceIsWaitedForWhileItRuns) {
    test::TempDir tmp;
    const std::string socket = tmp / "sorvek.socket";
    SingleInstance primary(socket);
    std::vector<std::string> received;
    QObject::connect(&primary, &SingleInstance::itemReceived,
                     [&](const std::string& path) { received.push_back(path); });
    ASSERT_EQ(primary.start(std::nullopt), SingleInstance::Role::primary);
    const std::string folder = tmp.makeDir("to scan");

    auto later = std::async(std::launch::async, [&] {
        SingleInstance instance(socket);
        return instance.start(folder);
    });
    // This thread answers for the instance: it computes, its events unread, well past the bound
    // for a silent instance.
    QElapsedTimer busy;
    busy.start();
    volatile unsigned long long sum = 0;
    while (busy.elapsed() < SingleInstance::kAnswerMs + 2000)
        for (int i = 0; i < 100000; ++i)
            sum = sum + unsigned(i);
    ASSERT_TRUE(test::waitUntil(
        [&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        60000));
    EXPECT_EQ(later.get(), SingleInstance::Role::handedOver);
    EXPECT_TRUE(test::waitUntil([&] { return !received.empty(); }, 5000));
    EXPECT_EQ(received, std::vector<std::string>({folder}));
}

// A running instance that does not do its part: stopped (it listens, accepts nothing), stopped
// long enough for later starts to fill its queue of connections, or refusing every item.
class UnhelpfulInstance {
public:
    enum class Kind { stopped, queueFull, refusing };

    UnhelpfulInstance(const std::string& socket, Kind kind) {
        const sockaddr_un addr = addressOf(socket);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, kind == Kind::queueFull ? 0 : 8) != 0)
            ADD_FAILURE() << "cannot listen on " << socket;
        if (kind == Kind::queueFull) {
            for (int i = 0; i < 64; ++i) {
                int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                if (::connect(c, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
                    ::close(c);
                    break;
                }
                queued_.push_back(c);
            }
        }
        if (kind == Kind::refusing)
            refuser_ = std::thread([this] { refuseAll(); });
    }
    ~UnhelpfulInstance() {
        ::shutdown(fd_, SHUT_RDWR); // wakes the accept
        if (refuser_.joinable())
            refuser_.join();
        for (int c : queued_)
            ::close(c);
        ::close(fd_);
    }

private:
    void refuseAll() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            // Seven bytes of magic, the item's length in four, then the item; a probe sends
            // nothing and leaves.
            std::string got;
            auto complete = [&] {
                if (got.size() < 11)
                    return false;
                size_t length = 0;
                for (int i = 7; i < 11; ++i)
                    length = length << 8 | uint8_t(got[size_t(i)]);
                return got.size() >= 11 + length;
            };
            char buffer[512];
            for (ssize_t n; !complete() && (n = ::read(c, buffer, sizeof buffer)) > 0;)
                got.append(buffer, size_t(n));
            if (!got.empty())
                (void)!::write(c, "R", 1);
            ::close(c);
        }
    }

    int fd_ = -1;
    std::vector<int> queued_;
    std::thread refuser_;
};

// Nothing reaches such an instance, so the start must not claim it did, nor take the channel
// over from it; and it answers within a bound, not after a wait per step.
TEST(SingleInstanceTest, AnInstanceThatDoesNotTakeTheItemIsNotReportedAsHavingIt) {
    using Kind = UnhelpfulInstance::Kind;
    using Role = SingleInstance::Role;
    test::TempDir tmp;
    const std::string folder = tmp.makeDir("to scan");
    const struct {
        const char* what;
        Kind kind;
        std::optional<std::string> item;
        Role role;
    } cases[] = {
        {"stopped, with an item", Kind::stopped, folder, Role::unanswered},
        {"stopped, without an item", Kind::stopped, std::nullopt, Role::unanswered},
        {"stopped with a full queue", Kind::queueFull, folder, Role::unanswered},
        {"refusing", Kind::refusing, folder, Role::refused},
    };
    // The cases run side by side, each against an instance of its own: every one waits out
    // its bound, and one after another they would hold the suite up for all of them.
    struct Outcome {
        Role role;
        qint64 tookMs;
    };
    std::vector<std::unique_ptr<UnhelpfulInstance>> running;
    std::vector<std::future<Outcome>> outcomes;
    int n = 0;
    for (const auto& c : cases) {
        const std::string socket = tmp / ("s" + std::to_string(++n));
        running.push_back(std::make_unique<UnhelpfulInstance>(socket, c.kind));
        outcomes.push_back(std::async(std::launch::async, [socket, item = c.item] {
            SingleInstance later(socket);
            QElapsedTimer took;
            took.start();
            const Role role = later.start(item);
            return Outcome{role, took.elapsed()};
        }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Outcome outcome = outcomes[i].get();
        EXPECT_EQ(outcome.role, cases[i].role) << cases[i].what;
        EXPECT_LT(outcome.tookMs, 1000 + SingleInstance::kAnswerMs + 2000) << cases[i].what;
    }
}

// A start that holds the start lock and never ends (stopped while deciding) does not hold up
// later starts for ever.
TEST(SingleInstanceTest, AStartStuckWhileDecidingIsNotWaitedForForEver) {
    test::TempDir tmp;
    const std::string socket = tmp / "sorvek.socket";
    const std::string folder = tmp.makeDir("to scan");
    int held = ::open((socket + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    std::promise<SingleInstance::Role> role;
    std::future<SingleInstance::Role> answered = role.get_future();
    std::thread later([&] {
        SingleInstance instance(socket);
        role.set_value(instance.start(folder));
    });
    const bool inTime =
        answered.wait_for(std::chrono::milliseconds(SingleInstance::kStartLockMs + 5000)) ==
        std::future_status::ready;
    ::close(held); // lets a start that waits for ever go on, so that the thread ends
    later.join();
    ASSERT_TRUE(inTime) << "the later start still waited for the lock";
    EXPECT_EQ(answered.get(), SingleInstance::Role::unanswered);
}

} // namespace
} // namespace sorvek
