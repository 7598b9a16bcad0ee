#pragma once

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

namespace sorvek {

// A row of application icons, each overlapping the next by 16 % of its side, the first on top.
// Paths without an icon are left out and the row closes up.
class AppIconStrip : public QWidget {
    Q_OBJECT
public:
    AppIconStrip(std::vector<std::string> paths, qreal size, int limit, QWidget* parent = nullptr);

    void setPaths(std::vector<std::string> paths);
    const std::vector<QImage>& icons() const { return icons_; }

    QSize sizeHint() const override;

signals:
    void iconsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<std::string> wanted() const;
    void startLoad();
    void loadNext(quint64 token, size_t index, std::vector<QImage> found);
    void setIcons(std::vector<QImage> icons);

    std::vector<std::string> paths_;
    qreal size_;
    int limit_;
    std::vector<QImage> icons_;
    quint64 loadToken_ = 0;
    bool started_ = false;
};

} // namespace sorvek
