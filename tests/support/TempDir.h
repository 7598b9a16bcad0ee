#pragma once

#include "Utilities/Date.h"

#include <QTemporaryDir>

#include <string>
#include <string_view>

namespace sorvek::test {

// A private temporary folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    const std::string& path() const { return path_; }
    std::string operator/(std::string_view relative) const;

    // Creates parent folders as needed; answers the absolute path.
    std::string writeFile(std::string_view relative, std::string_view contents = {}) const;
    std::string makeDir(std::string_view relative) const;

private:
    QTemporaryDir dir_;
    std::string path_;
};

bool exists(const std::string& path); // the entry itself, links not followed
// Sets the access and modification times of the entry itself (links not followed).
void setModified(const std::string& path, Date when);

} // namespace sorvek::test
