#pragma once

#include <QPlainTextEdit>

#include <functional>

namespace sorvek {

// A path on at most a few lines, broken anywhere and shortened in the middle when still
// longer, that the user can select and copy. A selection that takes in the shortened part
// copies the whole path.
class SelectablePath : public QPlainTextEdit {
    Q_OBJECT
public:
    SelectablePath(const QString& path, const QFont& font, int maxLines, QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    // The text as shown at the current width.
    QString shownText() const { return toPlainText(); }
    // The text shown for `path` at `width`: whole when it fits `maxLines` lines, else shortened
    // in the middle until it does.
    static QString fitted(const QString& path, const QFont& font, qreal width, int maxLines);
    // The text colour, picked again for the scheme whenever the widget restyles.
    void setColor(std::function<QColor(const QWidget*)> color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void refit();
    void recolor();
    static int lineCount(const QString& text, const QFont& font, qreal width);

    QString path_;
    int maxLines_;
    std::function<QColor(const QWidget*)> color_;
};

} // namespace sorvek
