#include "Views/Cleanup/FailuresList.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/RowReuse.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Kit/ToneLabel.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QScreen>
#include <QVBoxLayout>

#include <QPointer>

#include <algorithm>
#include <deque>
#include <utility>

namespace sorvek {

namespace {

const QColor kOrange(0xFF, 0x95, 0x00);
constexpr int kPadX = 14;
constexpr int kPadY = 9;
constexpr int kPathGap = 2;
constexpr int kReasonWidth = 360;

QFont pathFont() {
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    return mono;
}

} // namespace

// The rows inside the orange surface, as tall as all of them. Each row is laid out by its own
// layout at the height that layout asks for; a row's height is known without making it (the
// reason's wrapped height is measured once per distinct reason and width), so only the rows in
// view are made, and they are given other failures as the page scrolls.
class FailureRows : public QWidget {
public:
    explicit FailureRows(std::vector<CleanupFailure> failures, QWidget* parent);

    int rowsMade() const { return int(rows_.size()); }
    QWidget* rowFor(int index) const;
    int count() const { return int(failures_.size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* entry = nullptr;
        QHBoxLayout* line = nullptr;
        ToneLabel* name = nullptr;
        ToneLabel* reason = nullptr;
        ToneLabel* path = nullptr;
        Divider* divider = nullptr;
        int index = -1;
    };
    Row makeRow();
    static void setReason(Row& row, const QString& text);
    // Where each row starts at `width`, the divider below it included; the last entry is the
    // height of them all.
    void measure(int width) const;
    int lineHeight(const QFont& font, const QString& text) const;
    QRect inView() const;
    void placeRows();
    void followAncestors();

    std::vector<CleanupFailure> failures_;
    std::vector<int> reasonOf_; // index into reasons_
    QStringList reasons_;
    std::vector<int> nameHeight_;
    std::vector<int> pathHeight_; // 0: no path
    // A row never shown, laid out to measure reasons.
    mutable Row probe_;
    std::deque<Row> rows_; // a row keeps its place as more are made
    mutable std::vector<int> tops_;
    mutable int measuredWidth_ = -1;
    mutable QHash<QString, int> lineHeights_;
    QList<QPointer<QWidget>> followed_;
};

FailureRows::FailureRows(std::vector<CleanupFailure> failures, QWidget* parent)
    : QWidget(parent), failures_(std::move(failures)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    probe_ = makeRow();
    probe_.entry->hide();
    probe_.divider->hide();
    // What a row's height depends on, found once: a name's and a path's line (a face they fall
    // back to may be taller) and the few distinct reasons.
    const QFont nameFont = probe_.name->font();
    const QFont monoFont = probe_.path->font();
    QHash<QString, int> reasonIndex;
    reasonOf_.reserve(failures_.size());
    nameHeight_.reserve(failures_.size());
    pathHeight_.reserve(failures_.size());
    for (const CleanupFailure& f : failures_) {
        const QString reason = f.reason.text();
        auto it = reasonIndex.constFind(reason);
        if (it == reasonIndex.cend()) {
            it = reasonIndex.insert(reason, int(reasons_.size()));
            reasons_ << reason;
        }
        reasonOf_.push_back(*it);
        nameHeight_.push_back(lineHeight(nameFont, f.name.text()));
        pathHeight_.push_back(f.path.empty() ? 0
                                             : lineHeight(monoFont, Formatting::tildePath(f.path)));
    }
    placeRows();
}

FailureRows::Row FailureRows::makeRow() {
    Row row;
    row.entry = new QWidget(this);
    auto* e = new QVBoxLayout(row.entry);
    e->setContentsMargins(kPadX, kPadY, kPadX, kPadY);
    e->setSpacing(kPathGap);
    row.line = new QHBoxLayout;
    row.name = new ToneLabel(QString(), 13, QFont::Medium, Tone::primary(), row.entry);
    row.name->setElideMiddle(true);
    row.line->addWidget(row.name, 1);
    row.reason = new ToneLabel(QString(), 12, QFont::Normal, Tone::secondary(), row.entry);
    // Wrapped whole: the reason is what the row is for, and a cut one loses its advice.
    row.reason->setWordWrap(true);
    row.reason->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.reason->setMaximumWidth(kReasonWidth);
    row.line->addWidget(row.reason);
    e->addLayout(row.line);
    row.path = new ToneLabel(QString(), 10.5, QFont::Normal, Tone::tertiary(), row.entry);
    row.path->setFont(pathFont());
    row.path->setElideMiddle(true);
    e->addWidget(row.path);
    row.divider = new Divider(Qt::Horizontal, 1, this);
    return row;
}

void FailureRows::setReason(Row& row, const QString& text) {
    row.reason->setText(text);
    // As wide as it needs up to its limit, so a long one wraps into few lines; the name gives
    // way.
    row.reason->setMinimumWidth(
        std::min(kReasonWidth, row.reason->fontMetrics().horizontalAdvance(text) + 1));
}

int FailureRows::lineHeight(const QFont& font, const QString& text) const {
    // A line's height changes only with the faces it falls back to: Latin text in the
    // interface face shares one figure, other text one per set of scripts it holds.
    QString key = font.key() + QLatin1Char('|');
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            const QChar script(ushort(0x100 + int(c.script())));
            if (!key.contains(script))
                key += script;
        }
    if (auto it = lineHeights_.constFind(key); it != lineHeights_.cend())
        return *it;
    const int height = TextStyle::lineHeight(font, text.isEmpty() ? QStringLiteral("A") : text);
    lineHeights_.insert(key, height);
    return height;
}

void FailureRows::measure(int width) const {
    if (width == measuredWidth_)
        return;
    measuredWidth_ = width;
    // Each reason wrapped at the width the row's line gives it.
    std::vector<int> reasonHeight;
    for (const QString& reason : reasons_) {
        setReason(probe_, reason);
        probe_.line->invalidate();
        probe_.line->setGeometry(QRect(0, 0, std::max(0, width - 2 * kPadX), 4096));
        const QWidget* label = probe_.reason;
        reasonHeight.push_back(std::clamp(label->heightForWidth(label->width()),
                                          label->minimumHeight(), label->maximumHeight()));
    }
    const size_t n = failures_.size();
    tops_.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        int height = kPadY + std::max(nameHeight_[i], reasonHeight[size_t(reasonOf_[i])]) + kPadY;
        if (pathHeight_[i] > 0)
            height += kPathGap + pathHeight_[i];
        // A line between rows, none after the last one.
        tops_[i + 1] = tops_[i] + height + (i + 1 < n ? 1 : 0);
    }
}

int FailureRows::heightForWidth(int width) const {
    measure(width);
    return tops_.back();
}

QSize FailureRows::sizeHint() const {
    // As wide as a row with the widest reason asks, the name giving way.
    int width = 0;
    for (const QString& reason : reasons_) {
        setReason(probe_, reason);
        probe_.line->invalidate();
        width = std::max(width, probe_.line->sizeHint().width());
    }
    width += 2 * kPadX;
    return {width, heightForWidth(width)};
}

QSize FailureRows::minimumSizeHint() const {
    int width = 0;
    for (const QString& reason : reasons_) {
        setReason(probe_, reason);
        probe_.line->invalidate();
        width = std::max(width, probe_.line->minimumSize().width());
    }
    width += 2 * kPadX;
    return {width, heightForWidth(std::max(width, this->width()))};
}

QWidget* FailureRows::rowFor(int index) const {
    for (const Row& row : rows_)
        if (row.index == index)
            return row.entry;
    return nullptr;
}

QRect FailureRows::inView() const {
    // Before it is shown, the first screenful, so the receipt opens with its rows.
    if (!isVisible()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return {0, 0, width(), screen ? screen->availableGeometry().height() : 1000};
    }
    // Shown: what the page's viewport and the window leave of it.
    QRect r = rect();
    QPoint offset;
    const QWidget* w = this;
    while (!w->isWindow() && w->parentWidget()) {
        offset += w->pos();
        w = w->parentWidget();
        r &= w->rect().translated(-offset);
    }
    return r;
}

void FailureRows::placeRows() {
    measure(width());
    const QRect view = inView();
    const int n = count();
    int first = n;
    int last = n;
    if (!view.isEmpty()) {
        // The rows that reach into the view: the first whose bottom is below its top, up to
        // the first that starts below its bottom.
        first =
            int(std::upper_bound(tops_.begin() + 1, tops_.end(), view.top()) - tops_.begin()) - 1;
        last = int(std::lower_bound(tops_.begin(), tops_.end() - 1, view.bottom() + 1) -
                   tops_.begin());
        first = std::clamp(first, 0, n);
        last = std::clamp(last, first, n);
    }
    RowReuse::place(
        rows_, first, last, [this] { rows_.push_back(makeRow()); },
        [this](Row& row, int i) {
            const CleanupFailure& f = failures_[size_t(i)];
            row.name->setText(f.name.text());
            setReason(row, reasons_[reasonOf_[size_t(i)]]);
            row.path->setText(f.path.empty() ? QString() : Formatting::tildePath(f.path));
            row.path->setVisible(!f.path.empty());
        },
        [](Row& row) {
            row.entry->hide();
            row.divider->hide();
        });
    for (Row& row : rows_) {
        if (row.index < 0)
            continue;
        const int top = tops_[size_t(row.index)];
        const bool lastRow = row.index + 1 == n;
        const int height = tops_[size_t(row.index) + 1] - top - (lastRow ? 0 : 1);
        row.entry->setGeometry(0, top, width(), height);
        row.entry->layout()->activate();
        row.entry->show();
        if (!lastRow)
            row.divider->setGeometry(0, top + height, width(), 1);
        row.divider->setVisible(!lastRow);
    }
}

void FailureRows::followAncestors() {
    // The page scrolls by moving what holds the list; a resize anywhere above changes what
    // is in view.
    for (const QPointer<QWidget>& w : std::as_const(followed_))
        if (w)
            w->removeEventFilter(this);
    followed_.clear();
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        followed_ << w;
    }
}

bool FailureRows::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        followAncestors();
        placeRows();
        break;
    case QEvent::Resize:
    case QEvent::Move:
        placeRows();
        break;
    default:
        break;
    }
    return handled;
}

bool FailureRows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
        event->type() == QEvent::Show)
        placeRows();
    return QWidget::eventFilter(watched, event);
}

FailuresList::FailuresList(std::vector<CleanupFailure> failures, QWidget* parent)
    : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(9);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 15,
                                     Tone::fixed(kOrange), this));
    header->addWidget(new ToneLabel(Lfn("%lld 项未能删除", {failures.size()}), 15, QFont::DemiBold,
                                    Tone::primary(), this));
    header->addStretch(1);
    v->addLayout(header);

    auto* list =
        new RoundedSurface(11, Tone::fixed(kOrange, 0.08), Tone::fixed(kOrange, 0.3), this);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows_ = new FailureRows(std::move(failures), list);
    rows->addWidget(rows_);
    v->addWidget(list);
}

int FailuresList::dividerCount() const {
    return std::max(0, rows_->count() - 1);
}

int FailuresList::rowsMade() const {
    return rows_->rowsMade();
}

QWidget* FailuresList::rowFor(int index) const {
    return rows_->rowFor(index);
}

} // namespace sorvek
