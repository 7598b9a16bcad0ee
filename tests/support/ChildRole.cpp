#include "support/ChildRole.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <map>

namespace sorvek::test {

namespace {

constexpr char kPrefix[] = "--child-role=";

std::map<std::string, ChildRoleFunction>& roles() {
    static std::map<std::string, ChildRoleFunction> all;
    return all;
}

} // namespace

bool registerChildRole(const std::string& name, ChildRoleFunction role) {
    return roles().emplace(name, role).second;
}

std::string childRoleArgument(const std::string& name) {
    return kPrefix + name;
}

std::pair<int, std::string> runChildRoleProcess(const std::string& name,
                                                const QProcessEnvironment& env) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromStdString(childRoleArgument(name))});
    if (!child.waitForFinished(60'000))
        child.kill();
    const int status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return {status, child.readAll().toStdString()};
}

int runChildRole(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(kPrefix, 0) != 0)
            continue;
        auto it = roles().find(argument.substr(sizeof kPrefix - 1));
        if (it == roles().end()) {
            std::fprintf(stderr, "no child role %s\n", argument.c_str());
            return 2;
        }
        return it->second();
    }
    return -1;
}

} // namespace sorvek::test
