#pragma once

#include <QColor>
#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;

namespace sorvek {

class ResultLabel;

// The amber strip under the treemap naming the applications not opened for a long time, with
// a few of their icons and the way to the cleanup suggestions.
class CleanupBar : public QWidget {
    Q_OBJECT
public:
    CleanupBar(std::vector<QString> names, std::vector<std::string> iconPaths, int64_t bytes,
               QColor amber, QWidget* parent = nullptr);

    static QString headline(const std::vector<QString>& names);
    static QString detail(const std::vector<QString>& names, int64_t bytes);
    static QColor defaultAmber();
    QAbstractButton* actionButton() const { return action_; }

signals:
    void action();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor amber_;
    QAbstractButton* action_;
};

} // namespace sorvek
