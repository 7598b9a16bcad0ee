#include "support/TrashFixture.h"

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sorvek::test {

TempHome::TempHome() : previous_(PlatformLayout::current()) {
    dir_.makeDir("home");
    dir_.makeDir("data");
    PlatformLayout::setCurrent(PlatformLayout::underHome(home()));
}

TempHome::~TempHome() {
    PlatformLayout::setCurrent(*previous_);
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    return FileIdentity::of(AT_FDCWD, path.c_str());
}

TrashRequest snapshotOf(const std::string& path, std::optional<Date> scanStarted) {
    TrashRequest r;
    r.url = path;
    r.scanStarted = scanStarted;
    auto id = identityOf(path);
    if (!id)
        return r;
    r.isDirectory = id->isDirectory();
    r.isSymlink = id->isSymlink();
    r.fileID = id->inode;
    r.device = id->device;
    r.size = id->allocatedSize.value_or(0);
    if (id->modificationNs)
        r.modificationDate = dateFromUnixNanoseconds(*id->modificationNs);
    return r;
}

Date scanStartAfter(const std::vector<std::string>& paths) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        Date now = FileIdentity::clockNow();
        bool later = true;
        for (const auto& p : paths) {
            auto id = identityOf(p);
            for (auto stamp : {id ? id->birthNs : std::nullopt, id ? id->changeNs : std::nullopt})
                if (stamp && !FileIdentity::stampedBefore(*stamp, now))
                    later = false;
        }
        if (later || std::chrono::steady_clock::now() > deadline)
            return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (auto* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> runAsNobody(const std::function<std::string()>& body,
                                       std::string* whyNot) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *whyNot = "no pipe";
        return std::nullopt;
    }
    pid_t child = ::fork();
    if (child < 0) {
        *whyNot = "cannot fork";
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string answer;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            answer = std::string("\x01") + "cannot switch to user 65534";
        else
            answer = body();
        ssize_t ignored = ::write(pipeFds[1], answer.data(), answer.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *whyNot = "the child failed";
        return std::nullopt;
    }
    if (!answer.empty() && answer[0] == '\x01') {
        *whyNot = answer.substr(1);
        return std::nullopt;
    }
    return answer;
}

void giveToNobody(const TempDir& dir, const std::string& tree) {
    ::chmod(dir.path().c_str(), 0711);
    ::lchown(tree.c_str(), kNobody, kNobody);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(tree, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ::lchown(it->path().c_str(), kNobody, kNobody);
}

} // namespace sorvek::test
