#include "Views/Largest/NativeFilePreview.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Largest/MiddleElidedLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QThreadPool>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// Preview loads of the whole process. Two threads, so one load stuck on a hung mount does not
// hold up the next preview.
QThreadPool& loadPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        p->setExpiryTimeout(10'000);
        return p;
    }();
    return *pool;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel* plainLabel(const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

NativeFilePreview::NativeFilePreview(std::string path, QWidget* parent)
    : QWidget(parent), path_(std::move(path)) {
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    blank_ = new QWidget(this);
    blank_->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack_->addWidget(blank_);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    text_->setFont(mono);
    stack_->addWidget(text_);

    card_ = new QWidget(this);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(8);
    column->addStretch(1);
    cardIcon_ = new FileIconView(std::nullopt, QStringLiteral("doc"), QColor(0x8A, 0x93, 0x96), 64,
                                 0.62, false, card_);
    column->addWidget(cardIcon_, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    cardName_ = new MiddleElidedLabel(SystemFont::make(15, QFont::DemiBold), card_);
    cardName_->setAlignment(Qt::AlignCenter);
    column->addWidget(cardName_);
    cardKind_ = plainLabel(SystemFont::make(12), card_);
    column->addWidget(cardKind_);
    cardDetail_ = plainLabel(SystemFont::make(12), card_);
    column->addWidget(cardDetail_);
    column->addSpacing(6);
    cardNote_ = plainLabel(SystemFont::make(13, QFont::Medium), card_);
    column->addWidget(cardNote_);
    column->addStretch(1);
    stack_->addWidget(card_);

    stack_->setCurrentWidget(blank_);
    refreshColors();
    startLoad();
}

NativeFilePreview::~NativeFilePreview() = default;

void NativeFilePreview::setPath(const std::string& path) {
    if (path == path_)
        return;
    path_ = path;
    startLoad();
}

void NativeFilePreview::startLoad() {
    const quint64 token = ++token_;
    content_.reset();
    stack_->setCurrentWidget(blank_);
    update();
    emit contentChanged();
    QPointer<NativeFilePreview> self(this);
    loadPool().start([self, token, path = path_] {
        PreviewContent loaded = PreviewLoader::load(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, token, loaded = std::move(loaded)]() mutable {
                if (self && token == self->token_)
                    self->apply(std::move(loaded));
            },
            Qt::QueuedConnection);
    });
}

void NativeFilePreview::apply(PreviewContent content) {
    content_ = std::move(content);
    const PreviewContent& c = *content_;
    switch (c.kind) {
    case PreviewContent::Kind::image:
        stack_->setCurrentWidget(blank_);
        break;
    case PreviewContent::Kind::text:
        text_->setPlainText(c.text);
        stack_->setCurrentWidget(text_);
        break;
    case PreviewContent::Kind::folder:
    case PreviewContent::Kind::generic: {
        cardIcon_->setPath(c.path);
        cardName_->setText(c.name);
        cardKind_->setText(PreviewLoader::kindText(c.mimeType));
        QStringList details;
        if (c.size)
            details << Formatting::bytes(*c.size);
        if (c.modified)
            details << Formatting::date(*c.modified);
        cardDetail_->setText(details.join(QStringLiteral(" · ")));
        if (c.kind == PreviewContent::Kind::folder && c.items)
            cardNote_->setText(Lfn("%lld 个项目", {*c.items}));
        else if (c.kind == PreviewContent::Kind::folder)
            cardNote_->clear();
        else
            cardNote_->setText(L("无法预览"));
        stack_->setCurrentWidget(card_);
        break;
    }
    }
    update();
    emit contentChanged();
}

QString NativeFilePreview::textShown() const {
    return content_ && content_->kind == PreviewContent::Kind::text ? text_->toPlainText()
                                                                    : QString();
}

QString NativeFilePreview::cardNote() const {
    return stack_->currentWidget() == card_ ? cardNote_->text() : QString();
}

bool NativeFilePreview::event(QEvent* event) {
    if (Appearance::restyles(event) || event->type() == QEvent::Show)
        refreshColors();
    return QWidget::event(event);
}

void NativeFilePreview::refreshColors() {
    const ColorScheme scheme = Appearance::resolve(this);
    const QColor ink = Palette::ink.resolve(scheme);
    const QColor secondary = SystemColors::secondaryLabel(scheme);
    cardName_->setColor(ink);
    setTextColor(cardKind_, secondary);
    setTextColor(cardDetail_, secondary);
    setTextColor(cardNote_, ink);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, Palette::card.resolve(scheme));
    palette.setColor(QPalette::Text, ink);
    text_->setPalette(palette);
}

void NativeFilePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Colours of child labels follow the scheme this page is drawn in (a forced or changed
    // appearance sends no event of its own).
    if (const ColorScheme scheme = Appearance::resolve(this); scheme != paintedScheme_) {
        paintedScheme_ = scheme;
        refreshColors();
    }
    const ColorScheme scheme = Appearance::resolve(this);
    painter.fillRect(rect(), Palette::panel.resolve(scheme));
    if (!content_ || content_->kind != PreviewContent::Kind::image || content_->image.isNull())
        return;
    // The image at its own size when it fits, else scaled down to fit, centred.
    const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16);
    QSizeF size = QSizeF(content_->image.size());
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, content_->image);
}

} // namespace sorvek
