#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class QPainter;

namespace sorvek {

// The icon of one path, or a symbol while there is none. A cached icon shows in the first
// frame; a missing one is loaded on the icon queue and replaces the fallback when it arrives.
class FileIconView : public QWidget {
    Q_OBJECT
public:
    FileIconView(std::optional<std::string> path, QString fallbackSymbol, QColor fallbackColor,
                 qreal size, qreal symbolScale = 0.62, bool badgedFallback = false,
                 QWidget* parent = nullptr);

    void setPath(std::optional<std::string> path);
    void setFallbackSymbol(const QString& symbol);
    // Shows the fallback symbol rather than the icon that stands in for every file (see
    // FileIcons::isGenericFileIcon), where telling kinds apart matters.
    void setSymbolForGenericIcon(bool symbol);
    const QString& fallbackSymbol() const { return fallbackSymbol_; }
    const std::optional<std::string>& path() const { return path_; }
    const QImage& image() const { return image_; }
    bool showsFallback() const { return image_.isNull(); }

    QSize sizeHint() const override;

    // Draws an icon, or the fallback when `image` is null, into the square at `origin`.
    static void paint(QPainter& painter, QPointF origin, const QImage& image,
                      const QString& fallbackSymbol, const QColor& fallbackColor, qreal size,
                      qreal symbolScale, bool badgedFallback);

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startLoad();
    void setImage(const QImage& image);

    std::optional<std::string> path_;
    QString fallbackSymbol_;
    QColor fallbackColor_;
    qreal size_;
    qreal symbolScale_;
    bool badgedFallback_;
    QImage image_;
    quint64 loadToken_ = 0;
    bool started_ = false;
    bool symbolForGenericIcon_ = false;
};

} // namespace sorvek
