/*
 * Lays out the right pane as a column: the capacity header first, an optional purpose bar inserted
 * just below it, a stretching area that holds either the treemap or a placeholder panel, and an
 * optional cleanup bar at the end. The constructor and setInputs store the inputs, hand the header
 * its part, then call syncBars and syncTreemap to reconcile the child widgets with the inputs by
 * reusing, replacing or removing each one. The header, treemap and cleanup bar signals are
 * re-emitted unchanged as the pane's own signals.
 */
#include "Views/Result/MainPane.h"

#include "Utilities/FuzzyMatch.h"
#include "Utilities/L10n.h"
#include "Views/Kit/DiskTreemap.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Result/CleanupBar.h"
#include "Views/Result/PurposeBar.h"
#include "Views/Result/ResultLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// The rounded panel with centred words standing where the treemap would be.
class EmptyPanel : public QWidget {
public:
    EmptyPanel() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        text_ = new ResultLabel(QString(), 13, QFont::Normal, ResultLook::Tone::secondary);
        text_->setObjectName(QStringLiteral("emptyMapText"));
        text_->setAlignment(Qt::AlignCenter);
        text_->setWordWrap(true);
        column->addWidget(text_, 1);
    }
    // The panel's default words where `note` is empty.
    void setNote(const QString& note) {
        // An empty note falls back to the default text, so the panel never shows blank.
        text_->setText(note.isEmpty() ? L("此文件夹没有可显示的内容") : note);
    }
    QString text() const { return text_->text(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect(), 12, 12);
        p.fillPath(path, Palette::panel.resolve(this));
    }

private:
    ResultLabel* text_;
};

} // namespace

MainPane::MainPane(const Inputs& inputs, QWidget* parent) : QWidget(parent), inputs_(inputs) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(16);
    header_ = new CapacityHeader(inputs.header, this);
    column_->addWidget(header_);
    area_ = new QWidget(this);
    areaLayout_ = new QVBoxLayout(area_);
    areaLayout_->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(area_, 1);
    // The header signal is connected straight to the pane's signal, so it is re-emitted with the
    // same argument.
    connect(header_, &CapacityHeader::activeCategoryChanged, this,
            &MainPane::activeCategoryChanged);
    // The header is already at index 0 and the area at index 1. Inserting the purpose bar at 1
    // places it between them, and the cleanup bar is appended after the area.
    syncBars();
    syncTreemap();
}

void MainPane::setInputs(const Inputs& inputs) {
    inputs_ = inputs;
    header_->setInputs(inputs_.header);
    syncBars();
    syncTreemap();
}

bool MainPane::dims(const QString& searchText, const FileNode& node) {
    const FuzzyMatch::Pattern pattern(searchText);
    // An empty pattern dims nothing. Otherwise every node whose name does not score is dimmed. For
    // example, a search text of only spaces yields an empty pattern and returns false for every
    // node.
    return !pattern.isEmpty() && !pattern.score(node.name());
}

void MainPane::syncBars() {
    if (inputs_.purposeSubcategories.empty()) {
        // Deleting a null pointer does nothing, so repeated empty inputs are harmless.
        delete purpose_;
        purpose_ = nullptr;
    } else if (!purpose_) {
        purpose_ = new PurposeBar(inputs_.purposeSubcategories, inputs_.header.usedBytes, this);
        column_->insertWidget(1, purpose_);
    } else {
        purpose_->setInputs(inputs_.purposeSubcategories, inputs_.header.usedBytes);
    }

    // This snapshot of what the cleanup bar shows is compared with the last one, so an unchanged
    // bar is not rebuilt on every sync.
    auto stale = std::make_tuple(inputs_.staleNames, inputs_.staleIconPaths, inputs_.staleBytes,
                                 inputs_.hasStale);
    // The early return requires an existing bar. With no stale items and no bar, the code falls
    // through, records the snapshot, and returns at the hasStale check.
    if (cleanup_ && stale == staleShown_)
        return;
    staleShown_ = std::move(stale);
    // The keeper lives until the function ends, so it spans both the removal of the old bar and
    // the creation of its replacement.
    const FocusSpot::Keeper keep(cleanup_);
    if (cleanup_) {
        cleanup_->hide();
        // Deferred deletion lets the bar finish emitting the signal that may have led to this
        // sync.
        cleanup_->deleteLater(); // its button may be the one asking
        cleanup_ = nullptr;
    }
    if (!inputs_.hasStale)
        return;
    cleanup_ = new CleanupBar(inputs_.staleNames, inputs_.staleIconPaths, inputs_.staleBytes,
                              CleanupBar::defaultAmber(), this);
    column_->addWidget(cleanup_);
    connect(cleanup_, &CleanupBar::action, this, &MainPane::viewCleanup);
}

void MainPane::syncTreemap() {
    const NodeRef& subject = inputs_.treemapSubject;
    // The treemap is shown only when there is a subject, it has at least one child, and no empty
    // note overrides it. Any other case falls through to the placeholder.
    if (subject && subject->childCount() > 0 && inputs_.emptyNote.isEmpty()) {
        if (placeholder_) {
            delete placeholder_;
            placeholder_ = nullptr;
        }
        if (!treemap_) {
            treemap_ = new DiskTreemap(subject, area_);
            FocusSpot::setHome(treemap_);
            areaLayout_->addWidget(treemap_);
            connect(treemap_, &DiskTreemap::onEnter, this, &MainPane::enter);
            connect(treemap_, &DiskTreemap::onSelect, this, &MainPane::select);
            connect(treemap_, &DiskTreemap::onPreview, this, &MainPane::preview);
            connect(treemap_, &DiskTreemap::onReveal, this, &MainPane::reveal);
            connect(treemap_, &DiskTreemap::onTrash, this, &MainPane::trash);
            connect(treemap_, &DiskTreemap::onExpandAggregate, this, &MainPane::expandAggregate);
        } else {
            treemap_->setSubject(subject);
        }
        // Version, category and selection are pushed on every sync, including when an existing
        // treemap is reused with a new subject.
        treemap_->setVersion(inputs_.version);
        treemap_->setActiveCategory(inputs_.header.activeCategory);
        treemap_->setSelectedID(inputs_.selectedID);
        // One pattern per change of the text, shared by every node the map asks about.
        if (!dimSet_ || dimText_ != inputs_.searchText) {
            dimSet_ = true;
            dimText_ = inputs_.searchText;
            // The pattern is held through a shared pointer, so copies of the lambda share one
            // pattern instead of each rebuilding it.
            auto pattern = std::make_shared<FuzzyMatch::Pattern>(dimText_);
            // This matches dims(): an empty pattern installs a predicate that dims nothing.
            if (pattern->isEmpty())
                treemap_->setDim([](const FileNode&) { return false; });
            else
                treemap_->setDim(
                    [pattern](const FileNode& node) { return !pattern->score(node.name()); });
        }
        return;
    }
    if (treemap_) {
        // The treemap is hidden at once and deleted later, because a treemap signal may be what
        // led to this sync.
        treemap_->hide();
        treemap_->deleteLater();
        treemap_ = nullptr;
        dimSet_ = false;
    }
    if (!placeholder_) {
        placeholder_ = new EmptyPanel;
        areaLayout_->addWidget(placeholder_);
    }
    // The note is reapplied on every sync so the text follows emptyNote. The cast holds because
    // placeholder_ only ever holds an EmptyPanel.
    static_cast<EmptyPanel*>(placeholder_)->setNote(inputs_.emptyNote);
}

QString MainPane::placeholderText() const {
    return placeholder_ ? static_cast<EmptyPanel*>(placeholder_)->text() : QString();
}

void MainPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::panel.resolve(this));
}

} // namespace sorvek
