#include "Views/Largest/FilePreviewSheet.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/CategorySymbol.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/PaddedPushButton.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PressKeys.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Largest/MiddleElidedLabel.h"
#include "Views/Largest/NativeFilePreview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvek {

namespace {

QString lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    if (slash != std::string::npos && trimmed.size() > 1)
        trimmed = trimmed.substr(slash + 1);
    return Formatting::displayName(trimmed);
}

// The symbol of the item's kind stands in where the desktop has no icon of its own for the
// type: its one blank page would make every file look alike.
QString headerSymbol(const std::string& path) {
    return CategorySymbol::of(
        StorageCategory::fileCategory(lastComponent(path).toStdString(), std::nullopt));
}

} // namespace

FilePreviewSheet::FilePreviewSheet(std::string path, std::function<void()> onReveal,
                                   std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), path_(std::move(path)), onReveal_(std::move(onReveal)),
      onClose_(std::move(onClose)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(8);
    icon_ = new FileIconView(path_, headerSymbol(path_), QColor(0x8A, 0x93, 0x96), 28, 0.72, false,
                             this);
    icon_->setSymbolForGenericIcon(true);
    header->addWidget(icon_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    name_ = new MiddleElidedLabel(SystemFont::make(13, QFont::DemiBold), this);
    folder_ = new MiddleElidedLabel(SystemFont::make(11), this);
    titles->addWidget(name_);
    titles->addWidget(folder_);
    header->addLayout(titles, 1);
    reveal_ = new PaddedPushButton(L("在 Finder 中显示"), this);
    close_ = new PaddedPushButton(L("关闭"), this);
    close_->setShortcut(QKeySequence(Qt::Key_Escape));
    reveal_->setAutoDefault(false);
    close_->setAutoDefault(false);
    // Space opened the window: the next Space closes it again rather than pressing the first
    // button, which a new window focuses without a ring.
    PressKeys::onlyWithRing(reveal_);
    PressKeys::onlyWithRing(close_);
    header->addWidget(reveal_);
    header->addWidget(close_);
    column->addLayout(header);

    divider_ = new QWidget(this);
    divider_->setFixedHeight(1);
    divider_->setAutoFillBackground(true);
    column->addWidget(divider_);

    preview_ = new NativeFilePreview(path_, this);
    column->addWidget(preview_, 1);
    // The window opens with the keys on what it shows.
    preview_->setFocus(Qt::OtherFocusReason);

    // The callbacks are read when clicked, so a swapped content calls the new ones.
    connect(reveal_, &QPushButton::clicked, this, [this] {
        if (onReveal_)
            onReveal_();
    });
    connect(close_, &QPushButton::clicked, this, [this] {
        if (auto close = onClose_)
            close();
    });
    showHeader();
    refreshColors();
}

void FilePreviewSheet::setContent(std::string path, std::function<void()> onReveal,
                                  std::function<void()> onClose) {
    path_ = std::move(path);
    onReveal_ = std::move(onReveal);
    onClose_ = std::move(onClose);
    icon_->setFallbackSymbol(headerSymbol(path_));
    icon_->setPath(path_);
    showHeader();
    preview_->setPath(path_);
    preview_->setFocus(Qt::OtherFocusReason);
}

void FilePreviewSheet::showHeader() {
    name_->setText(lastComponent(path_));
    folder_->setText(Formatting::tildePath(path_));
    folder_->setToolTip(Formatting::displayName(path_).toHtmlEscaped());
}

QString FilePreviewSheet::shownName() const {
    return name_->text();
}

QString FilePreviewSheet::shownFolder() const {
    return folder_->text();
}

bool FilePreviewSheet::event(QEvent* event) {
    if (Appearance::restyles(event) || event->type() == QEvent::Show)
        refreshColors();
    return QWidget::event(event);
}

// Escape closes from wherever the focus is in the window, also when the window manager has not
// made the window active for the button's shortcut. Space, which opened the preview, closes it
// where nothing in the window takes it; held down from opening, it closes nothing.
void FilePreviewSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close_->click();
        return;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            close_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FilePreviewSheet::refreshColors() {
    const ColorScheme scheme = Appearance::resolve(this);
    name_->setColor(Palette::ink.resolve(scheme));
    folder_->setColor(SystemColors::secondaryLabel(scheme));
    QPalette palette = divider_->palette();
    palette.setColor(QPalette::Window, Palette::border.resolve(scheme));
    divider_->setPalette(palette);
}

void FilePreviewSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Colours of child labels follow the scheme this page is drawn in (a forced or changed
    // appearance sends no event of its own).
    if (const ColorScheme scheme = Appearance::resolve(this); scheme != paintedScheme_) {
        paintedScheme_ = scheme;
        refreshColors();
    }
    painter.fillRect(rect(), Palette::card.resolve(Appearance::resolve(this)));
}

} // namespace sorvek
