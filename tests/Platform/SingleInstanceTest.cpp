#include "Platform/SingleInstance.h"

#include "support/ChildRole.h"
#include "support/TempDir.h"
#include "support/UpdateTestKit.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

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

} // namespace
} // namespace sorvek
