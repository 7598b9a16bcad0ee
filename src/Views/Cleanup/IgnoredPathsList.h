#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace sorvek {

class IgnoredPathRows;

// The ignored paths with a restore button each and one to restore them all.
class IgnoredPathsList : public QWidget {
    Q_OBJECT

public:
    IgnoredPathsList(std::vector<std::string> paths,
                     std::function<void(const std::string&)> onRestore,
                     std::function<void()> onRestoreAll, QWidget* parent = nullptr);

    const std::vector<std::string>& paths() const;
    // Shows other paths where the list is now: the scroll position and the current line's
    // place stay.
    void setPaths(std::vector<std::string> paths);
    QAbstractButton* restoreAllButton() const { return restoreAll_; }
    // The restore buttons of the lines in view, top first.
    std::vector<QAbstractButton*> restoreButtons() const;
    IgnoredPathRows* rows() const { return rows_; }

private:
    std::function<void()> onRestoreAll_;
    QAbstractButton* restoreAll_ = nullptr;
    IgnoredPathRows* rows_ = nullptr;
};

} // namespace sorvek
