/*
 * Builds one line of the recent list from a RecentEntry: an icon, the name and home-shortened
 * path, the size, the relative time, a status tag and a remove button. The row's behaviour turns
 * on two flags, exists_ and cached_. refresh() derives the tag, tooltip, cursor, focus policy and
 * fade from them, and isOpenable() gates clicks, keys and the hover fill. The background existence
 * check reaches the row through setExists, and setNow rewrites only the time label.
 */
#include "Views/Start/RecentRow.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/PressKeys.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace sorvek {

namespace {
// The opacity of a row whose path is gone.
constexpr qreal kFadedOpacity = 0.55;
// The corners of the card the rows lie in.
constexpr qreal kRingRadius = 10;
} // namespace

QString RecentRow::displayPath(const std::string& path, const QString& home) {
    const QString p = Formatting::displayName(path);
    if (home.isEmpty())
        return p;
    if (p == home)
        return QStringLiteral("~");
    // Matching on home plus "/" stops a sibling such as "/Users/meg" from matching the home
    // "/Users/me". "/Users/me/Docs" becomes "~/Docs", with the slash kept by mid.
    if (p.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + p.mid(home.size());
    return p;
}

RecentRow::RecentRow(const RecentEntry& entry, Date now, QWidget* parent)
    : QWidget(parent), exists_(entry.exists), cached_(entry.cached.has_value()), date_(entry.date) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(10);

    const bool cached = cached_;
    auto* icon =
        new SymbolView(entry.isVolume ? QStringLiteral("internaldrive") : QStringLiteral("folder"),
                       13, cached ? ToneLabel::accent() : ToneLabel::secondary());
    icon->setFixedWidth(18);
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new ToneLabel(entry.name, SystemFont::make(13, QFont::Medium), ToneLabel::label());
    name->setElideMode(Qt::ElideMiddle);
    texts->addWidget(name);
    // Volumes show no path line, just the name.
    if (!entry.isVolume) {
        auto* path = new ToneLabel(displayPath(entry.path, Formatting::homePath()),
                                   TextStyle::monospaced(10.5), ToneLabel::tertiary());
        path->setElideMode(Qt::ElideMiddle);
        texts->addWidget(path);
    }
    row->addLayout(texts, 1);

    row->addWidget(
        new ToneLabel(Formatting::bytes(entry.size), TextStyle::caption(), ToneLabel::secondary()));
    when_ = new ToneLabel(Formatting::relativeTime(entry.date, now), TextStyle::caption(),
                          ToneLabel::tertiary());
    // A minimum width keeps the time column lined up from row to row as the texts change length.
    when_->setMinimumWidth(76);
    when_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(when_);

    // The status tag, in a 92 px frame aligned right.
    auto* tagFrame = new QWidget;
    tagFrame->setMinimumWidth(92);
    auto* tagLayout = new QHBoxLayout(tagFrame);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->addStretch(1);
    // refresh() sets the tag's fill according to the row's state.
    status_ = new RoundedSurface(9, {});
    status_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* statusRow = new QHBoxLayout(status_);
    statusRow->setSpacing(4);
    statusSymbol_ = new SymbolView(QStringLiteral("bolt.fill"), 11, ToneLabel::accent());
    statusLabel_ = new ToneLabel(QString(), TextStyle::caption(), ToneLabel::secondary());
    statusRow->addWidget(statusSymbol_);
    statusRow->addWidget(statusLabel_);
    tagLayout->addWidget(status_, 0, Qt::AlignVCenter);
    row->addWidget(tagFrame);

    remove_ = new PlainButton(QString(), SystemFont::make(12), ToneLabel::secondary());
    remove_->setSymbol(QStringLiteral("xmark.circle.fill"), 12);
    remove_->setToolTip(L("从最近列表移除").toHtmlEscaped());
    // Transparent until the pointer enters the row; enterEvent and leaveEvent toggle it.
    remove_->setContentOpacity(0);
    connect(remove_, &QAbstractButton::clicked, this, &RecentRow::removeRequested);
    row->addWidget(remove_);
    if (!entry.fromRecentList) {
        // Only the cache holds it: nothing to remove. The place stays so the columns line up.
        QSizePolicy keep = remove_->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        remove_->setSizePolicy(keep);
        remove_->hide();
    }
    refresh();
}

void RecentRow::setNow(Date now) {
    // date_ was copied from the entry, so the row can redo its relative time without the entry.
    when_->setText(Formatting::relativeTime(date_, now));
}

void RecentRow::setExists(bool exists) {
    // An unchanged value does nothing, which spares a refresh each time a check repeats the same
    // answer.
    if (exists_ == exists)
        return;
    exists_ = exists;
    refresh();
}

QString RecentRow::statusText() const {
    if (!exists_)
        return L("已不存在");
    return cached_ ? L("可秒回") : L("重新扫描");
}

void RecentRow::refresh() {
    // status_ is always the RoundedSurface made in the constructor, and its layout is the
    // statusRow set up there.
    auto* tag = static_cast<RoundedSurface*>(status_);
    statusLabel_->setText(statusText());
    auto* statusRow = static_cast<QHBoxLayout*>(status_->layout());
    // A missing path takes priority over a held result for the tag: a gone folder reads "已不存在" in
    // plain caption even when a result is held. The tooltip below still favours the held result.
    if (!exists_) {
        statusSymbol_->hide();
        tag->setFill({});
        statusRow->setContentsMargins(0, 0, 0, 0);
        statusLabel_->setFont(TextStyle::caption());
        statusLabel_->setTone(ToneLabel::secondary());
    } else if (cached_) {
        statusSymbol_->show();
        statusSymbol_->setSymbol(QStringLiteral("bolt.fill"));
        statusSymbol_->setTone(ToneLabel::accent());
        statusLabel_->setFont(SystemFont::make(11, QFont::Medium));
        statusLabel_->setTone(ToneLabel::accent());
        statusRow->setContentsMargins(7, 2, 7, 2);
        tag->setFill([](ColorScheme s) {
            QColor c = SystemColors::accent(s);
            c.setAlphaF(0.12f);
            return c;
        });
    } else {
        statusSymbol_->show();
        statusSymbol_->setSymbol(QStringLiteral("arrow.clockwise"));
        statusSymbol_->setTone(ToneLabel::secondary());
        statusLabel_->setFont(SystemFont::make(11));
        statusLabel_->setTone(ToneLabel::secondary());
        statusRow->setContentsMargins(0, 0, 0, 0);
        tag->setFill({});
    }
    setToolTip((cached_   ? L("回到这份结果（无需重新扫描）")
                : exists_ ? L("重新扫描此位置")
                          : L("路径已不存在"))
                   .toHtmlEscaped());
    // A row that is neither held nor still on disk gets the arrow cursor and leaves the Tab order.
    setCursor(isOpenable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A stop of Tab while it has something to open; a click leaves the focus where it was.
    setFocusPolicy(isOpenable() ? Qt::TabFocus : Qt::NoFocus);
    if (exists_) {
        // Setting a null effect lets Qt delete the installed fade; a later missing state installs
        // a new one, and a repeated missing state keeps the one already there.
        setGraphicsEffect(nullptr);
    } else if (!graphicsEffect()) {
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(kFadedOpacity);
        setGraphicsEffect(fade);
    }
    update();
}

PlainButton* RecentRow::removeButton() const {
    // Rows that only the cache holds hid this button in the constructor, so callers get null for
    // them.
    return remove_->isHidden() ? nullptr : remove_;
}

void RecentRow::open() {
    // Does nothing on an unopenable row, whether it comes from a click, a key or a caller.
    if (isOpenable())
        emit openRequested();
}

void RecentRow::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    if (remove_)
        remove_->setContentOpacity(1);
    update();
    QWidget::enterEvent(event);
}

void RecentRow::leaveEvent(QEvent* event) {
    hovering_ = false;
    if (remove_)
        remove_->setContentOpacity(0);
    update();
    QWidget::leaveEvent(event);
}

bool RecentRow::event(QEvent* event) {
    // Only while the row has focus: keys that PressKeys handles run open() and are consumed, and
    // everything else goes to QWidget.
    if (hasFocus() && PressKeys::handle(event, [this] { open(); }))
        return true;
    return QWidget::event(event);
}

void RecentRow::mousePressEvent(QMouseEvent* event) {
    // Records whether the left button went down on this row, so a release after a press elsewhere
    // does nothing.
    pressed_ = event->button() == Qt::LeftButton;
}

void RecentRow::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged out and released outside the row is not a click.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    if (!click || !isOpenable())
        return;
    // DoubleClickGuard is told before open() runs.
    DoubleClickGuard::clickMoved();
    open();
}

void RecentRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only rows that can be opened get the hover fill; the focus ring uses the corner radius of
    // the enclosing card.
    if (hovering_ && isOpenable()) {
        QColor c = SystemColors::accent(Appearance::resolve(this));
        c.setAlphaF(0.08f);
        p.fillRect(rect(), c);
    }
    FocusRing::paintFor(p, this, QRectF(rect()), kRingRadius, Palette::card.resolve(this));
}

} // namespace sorvek
