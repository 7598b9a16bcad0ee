#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace sorvek {

// The ignored paths in the given order, each "~"-abbreviated with a restore button, under a
// header with a restore-all button. Keeps no copy of the list and changes nothing itself.
class IgnoredPathsRows : public QWidget {
public:
    IgnoredPathsRows(const std::vector<std::string>& paths,
                     std::function<void(const std::string&)> onRestore,
                     std::function<void()> onRestoreAll, QWidget* parent = nullptr);
};

} // namespace sorvek
