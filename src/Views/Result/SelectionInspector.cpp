/*
 * Builds the panel for the selected node: heading, icon, name, kind, fact rows, path line and
 * action buttons. Each call to setInputs stores node, subject and canTrash and then rebuilds the
 * content widget from scratch, so every child pointer is replaced on every rebuild. For an
 * application, startDetails asks for its details in the background. A token lets only the latest
 * answer through, and that answer triggers another rebuild. factRows builds the size row first,
 * with its share of the subject, then any hard-link note, the app details and the modification
 * date. Each row keeps a plain value for tooltips and facts, and a shown value that wraps only
 * between figures.
 */
#include "Views/Result/SelectionInspector.h"

#include "Models/AppDetailsStore.h"
#include "Models/FileTree.h"
#include "Models/HeldElsewhere.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PostToMain.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultLook.h"
#include "Views/Result/SelectablePath.h"
#include "Views/Result/SymbolButton.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvek {

namespace {

// A function-local static shared by every inspector; while empty, AppDetailsStore::details is
// used.
SelectionInspector::DetailsSource& detailsSource() {
    static SelectionInspector::DetailsSource source;
    return source;
}

QString upper(const QString& text) {
    return text.toUpper();
}

// A figure never ends a line inside itself: not at its own spaces ("1.2 GB", "Dec 15, 2026",
// "2:30 PM") nor between its Chinese characters ("占本层 56%"). A value too long for the column
// then wraps between its figures.
QString unbroken(const QString& text) {
    constexpr char16_t wordJoiner = 0x2060;
    // Any character from U+2E80 up counts as wide.
    auto wide = [](QChar c) { return c.unicode() >= 0x2E80; }; // CJK breaks between characters
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A joiner goes before and after each wide character, except before a low surrogate so a
        // surrogate pair is not split. Example: "1.2 GB" becomes "1.2", a no-break space and "GB",
        // which cannot break.
        if (i > 0 && !c.isLowSurrogate() && (wide(c) || wide(text[i - 1])))
            out += QChar(wordJoiner);
        out += c == u' ' ? QChar(0x00A0) : c;
    }
    return out;
}

} // namespace

SelectionInspector::SelectionInspector(NodeRef node, NodeRef subject, bool canTrash,
                                       QWidget* parent)
    : QWidget(parent), node_(std::move(node)), subject_(std::move(subject)), canTrash_(canTrash) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // Before rebuild, so the first build already has details_ cleared and detailsKey_ set.
    startDetails();
    rebuild();
}

void SelectionInspector::setDetailsSourceForTesting(DetailsSource source) {
    detailsSource() = std::move(source);
}

void SelectionInspector::setInputs(NodeRef node, NodeRef subject, bool canTrash) {
    // Compared by pointer: a different node object always restarts the lookup.
    const bool nodeChanged = node.get() != node_.get();
    node_ = std::move(node);
    subject_ = std::move(subject);
    canTrash_ = canTrash;
    // The same node also restarts the lookup when its path no longer matches the key of the last
    // run.
    if (nodeChanged || (node_ && node_->path() != detailsKey_))
        startDetails();
    rebuild();
}

void SelectionInspector::startDetails() {
    // One run per node path; a newer run makes the older one's answer void.
    const quint64 token = ++detailsToken_;
    // Cleared at once so the previous app's rows are not shown while the new answer is pending.
    details_.reset();
    detailsKey_ = node_ ? node_->path() : std::string();
    // With no node or a node that is not an app, no lookup runs, details_ stays empty and factRows
    // adds no app rows.
    if (!node_ || !node_->isApp())
        return;
    QFuture<std::optional<AppDetails>> future =
        detailsSource() ? detailsSource()(detailsKey_) : AppDetailsStore::details(detailsKey_);
    deliverOnMain(std::move(future), this, [this, token](std::optional<AppDetails> answer) {
        // An answer whose token is not the latest belongs to an older run and is dropped.
        if (token != detailsToken_)
            return;
        details_ = std::move(answer);
        rebuild();
    });
}

std::optional<QString> SelectionInspector::shareText() const {
    // No share when there is no subject, when the subject is empty (a size below 1, which would
    // divide by zero), or when the node is the subject itself.
    if (!subject_ || subject_->size() < 1 || subject_.get() == node_.get())
        return std::nullopt;
    // A share of the shown folder only for what lies in it: a node selected elsewhere (the
    // largest files list the whole tree) is no part of it.
    bool inside = false;
    // Walks up from the node's parent; the share shows only if the subject is one of its
    // ancestors.
    for (const FileNode* at = node_->parent(); at && !inside; at = at->parent())
        inside = at == subject_.get();
    if (!inside)
        return std::nullopt;
    // Capped at 1. Example: 300 bytes of a 1200-byte subject gives 25%.
    const double share = std::min(double(node_->size()) / double(subject_->size()), 1.0);
    return Lf("占本层 %@", {Formatting::percent(share)});
}

QString SelectionInspector::sizeText() const {
    // The first row is always the size row, so front() has a row to read.
    return factRows().front().value;
}

QString SelectionInspector::kindLabel() const {
    return ResultLook::kindLabel(*node_);
}

QString SelectionInspector::symbol() const {
    return ResultLook::inspectorSymbol(*node_);
}

std::vector<SelectionInspector::Fact> SelectionInspector::factRows() const {
    std::vector<Fact> rows;
    auto plain = [&](const QString& label, const QString& value) {
        // A plain row shows its value unchanged.
        rows.push_back({label, value, value});
    };
    // The size shown is FileTree::heldBytes, while the share divides the node's own size by the
    // subject's.
    const QString bytes = Formatting::bytes(FileTree::heldBytes(*node_));
    if (const std::optional<QString> share = shareText())
        rows.push_back({L("大小"), bytes + QStringLiteral(" · ") + *share,
                        unbroken(bytes) + QChar(0x00A0) + QStringLiteral("· ") + unbroken(*share)});
    else
        rows.push_back({L("大小"), bytes, unbroken(bytes)});
    if (const QString note = HeldElsewhere::note(*node_); !note.isEmpty())
        plain(L("硬链接"), note);
    if (details_) {
        if (details_->vendor)
            plain(L("开发商"), *details_->vendor);
        if (details_->version)
            plain(L("版本"), details_->fromAppStore ? Lf("%@ · App Store", {*details_->version})
                                                    : *details_->version);
        // Once details exist, the last-opened row always appears, with a no-record text when there
        // is no date.
        if (details_->lastUsed) {
            const QString day = Formatting::day(*details_->lastUsed);
            rows.push_back({L("上次打开"), day, unbroken(day)});
        } else {
            plain(L("上次打开"), L("无打开记录"));
        }
    }
    if (auto date = node_->modificationDate()) {
        const auto [day, time] = Formatting::dateParts(*date);
        // Day and time are joined by an ordinary space, so a narrow column wraps between them.
        rows.push_back({L("修改时间"), day + u' ' + time, unbroken(day) + u' ' + unbroken(time)});
    }
    return rows;
}

std::vector<std::pair<QString, QString>> SelectionInspector::facts() const {
    std::vector<std::pair<QString, QString>> rows;
    for (const Fact& fact : factRows())
        rows.emplace_back(fact.label, fact.value);
    return rows;
}

void SelectionInspector::rebuild() {
    // The button that had the focus has it again in the new content.
    const FocusSpot::Keeper keep(content_);
    // Buttons of the old content may be the sender of the change that rebuilds.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    // Cleared so the accessors return null for every button this build does not make: all of them
    // with no node or for an aggregate, and enter or preview depending on the kind.
    reveal_ = enter_ = preview_ = trash_ = nullptr;
    path_ = nullptr;
    content_ = new QWidget(this);
    layout_->addWidget(content_);
    // Shown whole once built, not on the next turn: a layout in between would find the inspector
    // empty and give its room to the list above, whose scroll place it would cut short.
    const auto showBuilt = qScopeGuard([this] { content_->show(); });
    if (!node_)
        return;
    const FileNode& node = *node_;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    column->addWidget(
        new ResultLabel(upper(L("选中项")), 11, QFont::DemiBold, ResultLook::Tone::secondary));

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->setAlignment(Qt::AlignTop);
    header->addWidget(new FileIconView(ResultLook::iconPath(node), symbol(), ResultLook::tint(node),
                                       20, 0.8, false),
                      0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // A node with an empty name is shown as "/".
    const QString name = node.name().empty() ? QStringLiteral("/") : node.displayName();
    auto* nameLabel = new ResultLabel(name, 13, QFont::DemiBold);
    nameLabel->setElide(Qt::ElideMiddle);
    titles->addWidget(nameLabel);
    titles->addWidget(new ResultLabel(kindLabel(), 11, QFont::Normal, ResultLook::Tone::secondary));
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* factsColumn = new QVBoxLayout;
    factsColumn->setSpacing(3);
    for (const Fact& fact : factRows()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* l = new ResultLabel(fact.label, 11, QFont::Normal, ResultLook::Tone::secondary);
        l->setElide(Qt::ElideRight);
        // A fixed label width lines the values up; a longer label is cut at its end.
        l->setFixedWidth(68);
        // The sidebar is narrow: a value wraps rather than losing its end (the time of day,
        // the share).
        auto* v = new ResultLabel(fact.shown, 11.5);
        v->setMonospacedDigits(true);
        v->setWordWrap(true);
        v->setToolTip(ResultLook::tooltip(fact.value));
        row->addWidget(l, 0, Qt::AlignTop);
        row->addWidget(v, 1, Qt::AlignTop);
        factsColumn->addLayout(row);
    }
    column->addLayout(factsColumn);

    // An aggregate gets neither a path line nor action buttons.
    if (node.isAggregate())
        return;
    // Two lines at most, shortened in the middle; it can be selected and copied whole.
    auto* path =
        new SelectablePath(Formatting::tildePath(node.path()), TextStyle::monospaced(10.5), 2);
    path->setColor(
        [](const QWidget* w) { return ResultLook::tone(ResultLook::Tone::tertiary, w); });
    path->setToolTip(ResultLook::tooltip(Formatting::tildePath(node.path())));
    path_ = path;
    column->addWidget(path);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    reveal_ =
        new SymbolButton(QStringLiteral("arrow.up.forward.app"), 11, ResultLook::Tone::primary);
    reveal_->setTitle(L("Finder"));
    reveal_->setBordered(true);
    reveal_->setTabStop(true);
    reveal_->setObjectName(QStringLiteral("reveal"));
    reveal_->setToolTip(ResultLook::tooltip(L("在 Finder 中显示")));
    bar->addWidget(reveal_);
    connect(reveal_, &QAbstractButton::clicked, this, &SelectionInspector::reveal);
    // Only a directory that is not a package can be entered; files and packages get the preview
    // button instead.
    if (node.isDirectory() && !node.isPackage()) {
        enter_ = new SymbolButton(QStringLiteral("arrow.down.right.circle"), 11,
                                  ResultLook::Tone::primary);
        enter_->setTitle(L("进入"));
        enter_->setBordered(true);
        enter_->setTabStop(true);
        enter_->setObjectName(QStringLiteral("enter"));
        bar->addWidget(enter_);
        connect(enter_, &QAbstractButton::clicked, this, &SelectionInspector::enter);
    } else {
        preview_ = new SymbolButton(QStringLiteral("eye"), 11, ResultLook::Tone::primary);
        preview_->setBordered(true);
        preview_->setTabStop(true);
        preview_->setObjectName(QStringLiteral("preview"));
        preview_->setToolTip(ResultLook::tooltip(L("快速预览（空格）")));
        bar->addWidget(preview_);
        connect(preview_, &QAbstractButton::clicked, this, &SelectionInspector::preview);
    }
    // The stretch keeps trash at the far end, apart from the other actions.
    bar->addStretch(1);
    trash_ = new SymbolButton(QStringLiteral("trash"), 11, ResultLook::Tone::custom);
    trash_->setCustomColor(QColor(0xD9, 0x3A, 0x30));
    trash_->setBordered(true);
    trash_->setTabStop(true);
    trash_->setObjectName(QStringLiteral("trash"));
    // Shown but disabled when canTrash_ is false.
    trash_->setEnabled(canTrash_);
    trash_->setToolTip(ResultLook::tooltip(L("移到废纸篓 (⌘⌫)")));
    bar->addWidget(trash_);
    connect(trash_, &QAbstractButton::clicked, this, &SelectionInspector::trash);
    column->addLayout(bar);
}

} // namespace sorvek
