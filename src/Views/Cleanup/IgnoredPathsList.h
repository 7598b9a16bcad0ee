#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace sorvek {

// The ignored paths with a restore button each and one to restore them all.
class IgnoredPathsList : public QWidget {
    Q_OBJECT

public:
    IgnoredPathsList(std::vector<std::string> paths,
                     std::function<void(const std::string&)> onRestore,
                     std::function<void()> onRestoreAll, QWidget* parent = nullptr);

    const std::vector<std::string>& paths() const { return paths_; }
    QAbstractButton* restoreAllButton() const { return restoreAll_; }
    // The restore button of each path, in order.
    const std::vector<QAbstractButton*>& restoreButtons() const { return restoreButtons_; }

private:
    std::vector<std::string> paths_;
    std::function<void(const std::string&)> onRestore_;
    std::function<void()> onRestoreAll_;
    QAbstractButton* restoreAll_ = nullptr;
    std::vector<QAbstractButton*> restoreButtons_;
};

} // namespace sorvek
