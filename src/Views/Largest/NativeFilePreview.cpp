#include "Views/Largest/NativeFilePreview.h"

#include "Models/CancellationFlag.h"
#include "Platform/HeapRelease.h"
#include "Platform/MediaFramework.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PoolsAtExit.h"
#include "Utilities/PostToMain.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Largest/MediaPlayerBar.h"
#include "Views/Largest/MiddleElidedLabel.h"
#include "Views/Largest/VideoFrameView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace sorvek {

namespace {

// Preview loads of the whole process. Two threads, so one load stuck on a hung mount does not
// hold up the next preview.
QThreadPool& loadPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("app.sorvek.preview-loads"));
        p->setMaxThreadCount(2);
        p->setExpiryTimeout(10'000);
        return PoolsAtExit::add(p);
    }();
    return *pool;
}

void setTextAndWindowText(QWidget* widget, const QColor& color) {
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

constexpr int kMargin = 16;
constexpr int kRefitDelayMs = 120;
// How long a loaded video's first picture may take to show before it is asked for again, and
// once more before the file's card shows in its place.
constexpr int kFirstFrameMs = 2000;

} // namespace

NativeFilePreview::NativeFilePreview(std::string path, QWidget* parent)
    : QWidget(parent), path_(std::move(path)) {
    // It holds the window's keys while no control was chosen; no stop of Tab of its own.
    setFocusPolicy(Qt::ClickFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    stack_ = new QStackedLayout;
    stack_->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(stack_, 1);
    media_ = new MediaPlayerBar(this);
    outer->addWidget(media_);

    // Images and PDF pages are painted by this view, under a page count for PDFs.
    blank_ = new QWidget(this);
    blank_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* blankColumn = new QVBoxLayout(blank_);
    blankColumn->setContentsMargins(kMargin, 0, kMargin, 12);
    blankColumn->addStretch(1);
    pageNote_ = plainLabel(SystemFont::make(12), blank_);
    pageNote_->hide();
    blankColumn->addWidget(pageNote_);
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
    refit_ = new QTimer(this);
    refit_->setSingleShot(true);
    refit_->setInterval(kRefitDelayMs);
    connect(refit_, &QTimer::timeout, this, [this] { startLoad(true); });
    firstFrame_ = new QTimer(this);
    firstFrame_->setSingleShot(true);
    firstFrame_->setInterval(kFirstFrameMs);
    connect(firstFrame_, &QTimer::timeout, this, &NativeFilePreview::awaitFirstFrame);
    connect(media_, &MediaPlayerBar::failed, this, &NativeFilePreview::showMediaFailure);
    // A video file with only sound in it shows the card above its controls.
    connect(media_, &MediaPlayerBar::loaded, this, [this] {
        if (video_ && !media_->player()->hasVideo()) {
            dropVideo();
            emit contentChanged();
        } else if (video_ && !video_->hasFrame()) {
            frameAsks_ = 0;
            firstFrame_->start();
        }
    });
    refreshColors();
    // What still loads when the application quits stops, so the pool is empty when it is drained.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &NativeFilePreview::cancelLoad);
    startLoad();
}

NativeFilePreview::~NativeFilePreview() {
    cancelLoad();
}

bool NativeFilePreview::waitForLoads(int msecs) {
    return loadPool().waitForDone(msecs);
}

void NativeFilePreview::giveBackMemory() {
    handoff::start(loadPool(), [] { HeapRelease::giveBack(); });
}

void NativeFilePreview::cancelLoad() {
    if (loading_)
        loading_->cancel();
}

void NativeFilePreview::stop() {
    cancelLoad();
    stopMedia();
}

void NativeFilePreview::setPath(const std::string& path) {
    if (path == path_)
        return;
    path_ = path;
    startLoad();
}

void NativeFilePreview::startLoad(bool keepShown) {
    const quint64 token = ++token_;
    cancelLoad();
    loading_ = CancellationFlag::make();
    refit_->stop();
    requestedFit_ = pageFit();
    if (!keepShown) {
        stopMedia();
        content_.reset();
        pageNote_->hide();
        stack_->setCurrentWidget(blank_);
        update();
        emit contentChanged();
    }
    QPointer<NativeFilePreview> self(this);
    handoff::start(loadPool(), [self, token, path = path_, fit = requestedFit_, cancel = loading_] {
        // A load cancelled while it waited never starts.
        if (cancel->isCancelled())
            return;
        PreviewContent loaded = PreviewLoader::load(path, fit, cancel.get());
        if (loaded.cancelled)
            return;
        // The player's framework starts here, not on the main thread; a quit meanwhile cancels
        // the wait.
        if (loaded.media && !MediaFramework::awaitStarted(*cancel))
            return;
        postToMain(self, [token, fit, loaded = std::move(loaded)](NativeFilePreview& p) mutable {
            if (token != p.token_)
                return;
            p.shownFit_ = fit;
            p.apply(std::move(loaded));
        });
    });
}

void NativeFilePreview::apply(PreviewContent content) {
    content_ = std::move(content);
    const PreviewContent& c = *content_;
    pageNote_->setVisible(c.kind == PreviewContent::Kind::pdf);
    switch (c.kind) {
    case PreviewContent::Kind::image:
        stack_->setCurrentWidget(blank_);
        break;
    case PreviewContent::Kind::pdf:
        pageNote_->setText(Lfn("共 %lld 页", {c.pageCount}));
        stack_->setCurrentWidget(blank_);
        refitPage();
        break;
    case PreviewContent::Kind::text:
        text_->setPlainText(c.text);
        stack_->setCurrentWidget(text_);
        break;
    case PreviewContent::Kind::video:
    case PreviewContent::Kind::audio:
        // A sound keeps the card; a video shows its (black) picture until the first frame, and
        // its card where none came.
        showCard(c, QString());
        dropVideo();
        if (c.kind == PreviewContent::Kind::video) {
            video_ = new VideoFrameView(this);
            stack_->addWidget(video_);
            stack_->setCurrentWidget(video_);
            connect(video_->videoSink(), &QVideoSink::videoFrameChanged, this,
                    [this, video = video_, shown = false](const QVideoFrame& frame) mutable {
                        if (video == video_ && frame.isValid() && !shown) {
                            shown = true;
                            firstFrame_->stop();
                            stack_->setCurrentWidget(video_);
                            emit contentChanged();
                        }
                    });
        }
        media_->open(c.media->url(), c.media, video_ ? video_->videoSink() : nullptr,
                     c.mediaLengthMs);
        break;
    case PreviewContent::Kind::folder:
        showCard(c, c.items ? Lfn("%lld 个项目", {*c.items}) : QString());
        break;
    case PreviewContent::Kind::generic:
        showCard(c, c.problem == PreviewContent::Problem::damaged ? L("文件已损坏，无法预览")
                    : c.problem == PreviewContent::Problem::passwordProtected
                        ? L("文件受密码保护，无法预览")
                        : L("无法预览"));
        break;
    }
    update();
    emit contentChanged();
}

void NativeFilePreview::showCard(const PreviewContent& c, const QString& note) {
    cardIcon_->setPath(c.path);
    cardName_->setText(c.name);
    cardKind_->setText(PreviewLoader::kindText(c.mimeType));
    QStringList details;
    if (c.size)
        details << Formatting::bytes(*c.size);
    if (c.modified)
        details << Formatting::date(*c.modified);
    cardDetail_->setText(details.join(QStringLiteral(" · ")));
    cardNote_->setText(note);
    stack_->setCurrentWidget(card_);
}

void NativeFilePreview::showMediaFailure() {
    if (!content_)
        return;
    dropVideo();
    cardNote_->setText(L("无法预览"));
    stack_->setCurrentWidget(card_);
    emit contentChanged();
}

void NativeFilePreview::stopMedia() {
    media_->release();
    dropVideo();
}

// The player hands a paused video's picture to the window thread once, and gives up on it where
// that thread was busy for a while (a loaded machine): no other comes until it plays. Asked for
// again once; where it still does not come the card shows above the controls, until it plays.
void NativeFilePreview::awaitFirstFrame() {
    if (!video_ || video_->hasFrame())
        return;
    if (frameAsks_++ == 0) {
        media_->showFrameAgain();
        firstFrame_->start();
        return;
    }
    stack_->setCurrentWidget(card_);
    emit contentChanged();
}

void NativeFilePreview::dropVideo() {
    firstFrame_->stop();
    if (!video_)
        return;
    if (stack_->currentWidget() == video_)
        stack_->setCurrentWidget(card_);
    stack_->removeWidget(video_);
    video_->hide();
    video_->deleteLater();
    video_ = nullptr;
}

bool NativeFilePreview::isShowingVideo() const {
    return video_ && stack_->currentWidget() == video_ && video_->hasFrame();
}

bool NativeFilePreview::isPageDrawnForItsSize() const {
    return content_ && content_->kind == PreviewContent::Kind::pdf && shownFit_ == pageFit();
}

QString NativeFilePreview::pageNote() const {
    return content_ && content_->kind == PreviewContent::Kind::pdf ? pageNote_->text() : QString();
}

// Where an image or a PDF page is drawn; a page leaves room for its page count below.
QRectF NativeFilePreview::pageArea(bool withNote) const {
    const int bottom = withNote ? 12 + pageNote_->sizeHint().height() + 8 : kMargin;
    return QRectF(blank_->geometry()).adjusted(kMargin, kMargin, -kMargin, -bottom);
}

// The device pixels a PDF page is rendered to fit; none while hidden (the loader's default).
QSize NativeFilePreview::pageFit() const {
    if (!isVisible())
        return {};
    return (pageArea(true).size() * devicePixelRatioF()).toSize().expandedTo({64, 64});
}

void NativeFilePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refitPage();
}

void NativeFilePreview::refitPage() {
    if (content_ && content_->kind == PreviewContent::Kind::pdf && isVisible() &&
        pageFit() != requestedFit_)
        refit_->start();
}

QString NativeFilePreview::textShown() const {
    return content_ && content_->kind == PreviewContent::Kind::text ? text_->toPlainText()
                                                                    : QString();
}

bool NativeFilePreview::isShowingCard() const {
    return stack_->currentWidget() == card_;
}

QString NativeFilePreview::cardNote() const {
    return stack_->currentWidget() == card_ ? cardNote_->text() : QString();
}

bool NativeFilePreview::event(QEvent* event) {
    if (Appearance::restyles(event) || event->type() == QEvent::Show)
        refreshColors();
    if (event->type() == QEvent::Show)
        refitPage();
    return QWidget::event(event);
}

void NativeFilePreview::refreshColors() {
    const ColorScheme scheme = Appearance::resolve(this);
    const QColor ink = Palette::ink.resolve(scheme);
    const QColor secondary = SystemColors::secondaryLabel(scheme);
    cardName_->setColor(ink);
    setTextAndWindowText(cardKind_, secondary);
    setTextAndWindowText(cardDetail_, secondary);
    setTextAndWindowText(cardNote_, ink);
    setTextAndWindowText(pageNote_, secondary);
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
    if (!content_ || stack_->currentWidget() != blank_ || content_->image.isNull())
        return;
    // An image at its own size when it fits, else scaled down to fit; a PDF page filling the
    // area (rendered for it, so drawn pixel for pixel once a resize has settled). Centred.
    const QRectF area = pageArea(content_->kind == PreviewContent::Kind::pdf);
    QSizeF size = content_->kind == PreviewContent::Kind::pdf ? content_->pageSize
                                                              : QSizeF(content_->image.size());
    if (content_->kind == PreviewContent::Kind::pdf || size.width() > area.width() ||
        size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, content_->image);
    if (content_->kind == PreviewContent::Kind::pdf) {
        painter.setPen(Palette::border.resolve(scheme));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

} // namespace sorvek
