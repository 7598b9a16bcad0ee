#include "Views/Result/SelectionInspector.h"

#include "Models/AppDetailsStore.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PostToMain.h"
#include "Views/Kit/FileIconView.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultLook.h"
#include "Views/Result/SelectablePath.h"
#include "Views/Result/SymbolButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sorvek {

namespace {

SelectionInspector::DetailsSource& detailsSource() {
    static SelectionInspector::DetailsSource source;
    return source;
}

QString upper(const QString& text) {
    return text.toUpper();
}

} // namespace

SelectionInspector::SelectionInspector(NodeRef node, NodeRef subject, bool canTrash,
                                       QWidget* parent)
    : QWidget(parent), node_(std::move(node)), subject_(std::move(subject)), canTrash_(canTrash) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    startDetails();
    rebuild();
}

void SelectionInspector::setDetailsSourceForTesting(DetailsSource source) {
    detailsSource() = std::move(source);
}

void SelectionInspector::setInputs(NodeRef node, NodeRef subject, bool canTrash) {
    const bool nodeChanged = node.get() != node_.get();
    node_ = std::move(node);
    subject_ = std::move(subject);
    canTrash_ = canTrash;
    if (nodeChanged || (node_ && node_->path() != detailsKey_))
        startDetails();
    rebuild();
}

void SelectionInspector::startDetails() {
    // One run per node path; a newer run makes the older one's answer void.
    const quint64 token = ++detailsToken_;
    details_.reset();
    detailsKey_ = node_ ? node_->path() : std::string();
    if (!node_ || !node_->isApp())
        return;
    QFuture<std::optional<AppDetails>> future =
        detailsSource() ? detailsSource()(detailsKey_) : AppDetailsStore::details(detailsKey_);
    deliverOnMain(std::move(future), this, [this, token](std::optional<AppDetails> answer) {
        if (token != detailsToken_)
            return;
        details_ = std::move(answer);
        rebuild();
    });
}

QString SelectionInspector::sizeText() const {
    QString text = Formatting::bytes(node_->size());
    if (subject_ && subject_->size() >= 1 && subject_.get() != node_.get())
        text += QStringLiteral(" · ") +
                Lf("占本层 %@",
                   {Formatting::percent(double(node_->size()) / double(subject_->size()))});
    return text;
}

QString SelectionInspector::kindLabel() const {
    return ResultLook::kindLabel(*node_);
}

QString SelectionInspector::symbol() const {
    return ResultLook::inspectorSymbol(*node_);
}

std::vector<std::pair<QString, QString>> SelectionInspector::facts() const {
    std::vector<std::pair<QString, QString>> rows;
    rows.emplace_back(L("大小"), sizeText());
    if (details_) {
        if (details_->vendor)
            rows.emplace_back(L("开发商"), *details_->vendor);
        if (details_->version)
            rows.emplace_back(L("版本"), details_->fromAppStore
                                             ? Lf("%@ · App Store", {*details_->version})
                                             : *details_->version);
        rows.emplace_back(L("上次打开"), details_->lastUsed ? Formatting::day(*details_->lastUsed)
                                                            : L("无打开记录"));
    }
    if (auto date = node_->modificationDate())
        rows.emplace_back(L("修改时间"), Formatting::date(*date));
    return rows;
}

void SelectionInspector::rebuild() {
    // Buttons of the old content may be the sender of the change that rebuilds.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    reveal_ = enter_ = preview_ = trash_ = nullptr;
    path_ = nullptr;
    content_ = new QWidget(this);
    layout_->addWidget(content_);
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
    const QString name = node.name().empty() ? QStringLiteral("/") : node.displayName();
    auto* nameLabel = new ResultLabel(name, 13, QFont::DemiBold);
    nameLabel->setElide(Qt::ElideMiddle);
    titles->addWidget(nameLabel);
    titles->addWidget(new ResultLabel(kindLabel(), 11, QFont::Normal, ResultLook::Tone::secondary));
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* factsColumn = new QVBoxLayout;
    factsColumn->setSpacing(3);
    for (const auto& [label, value] : facts()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* l = new ResultLabel(label, 11, QFont::Normal, ResultLook::Tone::secondary);
        l->setElide(Qt::ElideRight);
        l->setFixedWidth(68);
        auto* v = new ResultLabel(value, 11.5);
        v->setMonospacedDigits(true);
        v->setElide(Qt::ElideRight);
        v->setToolTip(ResultLook::tooltip(value));
        row->addWidget(l);
        row->addWidget(v, 1);
        factsColumn->addLayout(row);
    }
    column->addLayout(factsColumn);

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
    reveal_->setToolTip(ResultLook::tooltip(L("在 Finder 中显示")));
    bar->addWidget(reveal_);
    connect(reveal_, &QAbstractButton::clicked, this, &SelectionInspector::reveal);
    if (node.isDirectory() && !node.isPackage()) {
        enter_ = new SymbolButton(QStringLiteral("arrow.down.right.circle"), 11,
                                  ResultLook::Tone::primary);
        enter_->setTitle(L("进入"));
        enter_->setBordered(true);
        bar->addWidget(enter_);
        connect(enter_, &QAbstractButton::clicked, this, &SelectionInspector::enter);
    } else {
        preview_ = new SymbolButton(QStringLiteral("eye"), 11, ResultLook::Tone::primary);
        preview_->setBordered(true);
        preview_->setToolTip(ResultLook::tooltip(L("快速预览（空格）")));
        bar->addWidget(preview_);
        connect(preview_, &QAbstractButton::clicked, this, &SelectionInspector::preview);
    }
    bar->addStretch(1);
    trash_ = new SymbolButton(QStringLiteral("trash"), 11, ResultLook::Tone::custom);
    trash_->setCustomColor(QColor(0xD9, 0x3A, 0x30));
    trash_->setBordered(true);
    trash_->setEnabled(canTrash_);
    trash_->setToolTip(ResultLook::tooltip(L("移到废纸篓 (⌘⌫)")));
    bar->addWidget(trash_);
    connect(trash_, &QAbstractButton::clicked, this, &SelectionInspector::trash);
    column->addLayout(bar);
}

} // namespace sorvek
