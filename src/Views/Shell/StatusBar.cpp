/*
 * Builds the footer's row of labels and keeps it in step with the model. Seven model signals, plus
 * polish, palette and style events, all call refresh. refresh reads the phase, root and focus and
 * decides which labels show and what they say. The hint shows only when idle. The icon, name and
 * size show only when loaded with a root. The path shows only when the focus is not the root.
 * shownTexts and focusPath read back only what is visible.
 */
#include "Views/Shell/StatusBar.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Shell/ElidedLabel.h"
#include "Views/Shell/ShellStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace sorvek {

StatusBar::StatusBar(SorvekModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("StatusBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // The 7-pixel top and bottom margins are the 14 added to the font height in the minimum height
    // below, so one line of text plus margins always fits.
    row->setContentsMargins(14, 7, 14, 7);
    row->setSpacing(12);
    const QFont callout = SystemFont::make(12);
    hint_ = new QLabel(L("选择一个文件夹或磁盘开始分析"), this);
    icon_ = new QLabel(this);
    icon_->setFixedSize(14, 14);
    name_ = new QLabel(this);
    size_ = new QLabel(this);
    // Plain text keeps names from the file system from being read as rich text.
    for (QLabel* l : {hint_, name_, size_}) {
        l->setTextFormat(Qt::PlainText);
        l->setFont(callout);
    }
    // This must follow the loop, which would otherwise reset the name to the regular weight.
    name_->setFont(SystemFont::make(12, QFont::Medium));
    path_ = new ElidedLabel(this);
    QFont mono = callout;
    mono.setFamilies({QStringLiteral("monospace")});
    mono.setStyleHint(QFont::Monospace);
    path_->setFont(mono);
    row->addWidget(hint_);
    row->addWidget(icon_);
    row->addWidget(name_);
    row->addWidget(size_);
    // The stretch pushes the path to the far right, away from the name and size.
    row->addStretch(1);
    row->addWidget(path_, 0);
    // Keeps its height when empty: the bar does not jump between phases.
    setMinimumHeight(QFontMetrics(callout).height() + 14);

    // Every listed signal triggers a full re-read, so one model change that fires several of them
    // just repeats the same work.
    for (auto signal :
         {&SorvekModel::phaseChanged, &SorvekModel::rootChanged, &SorvekModel::focusChanged,
          &SorvekModel::isVolumeScanChanged, &SorvekModel::volumeNameChanged,
          &SorvekModel::scanRootURLChanged, &SorvekModel::treeVersionChanged})
        connect(&model_, signal, this, [this] { refresh(); });
    // Sets the first state before any signal arrives.
    refresh();
}

QString StatusBar::focusPath() const {
    // A hidden path reads as empty because refresh hides the label without clearing its old text.
    return path_->isHidden() ? QString() : path_->text();
}

QStringList StatusBar::shownTexts() const {
    QStringList out;
    for (QLabel* l : {hint_, name_, size_})
        if (!l->isHidden())
            out << l->text();
    if (!path_->isHidden())
        out << path_->text();
    return out;
}

void StatusBar::refresh() {
    using Phase = SorvekModel::Phase;
    const ColorScheme scheme = Appearance::resolve(this);
    const QColor secondary = SystemColors::secondaryLabel(scheme);
    const Phase phase = model_.phase();
    const NodeRef& root = model_.root();
    const bool idle = phase == Phase::idle;
    // Loaded with a null root, as after an empty scan, shows nothing but an empty bar.
    const bool loaded = phase == Phase::loaded && root;
    hint_->setVisible(idle);
    ShellStyle::setTextColor(hint_, secondary);
    icon_->setVisible(loaded);
    name_->setVisible(loaded);
    size_->setVisible(loaded);
    const NodeRef& focus = model_.focus();
    // Compares pointers: a focus that is the root node itself gets no path.
    const bool showPath = loaded && focus && focus.get() != root.get();
    path_->setVisible(showPath);
    // Texts are only rewritten while visible, so hidden labels keep stale text; this is why the
    // readers skip hidden labels.
    if (loaded) {
        icon_->setPixmap(ShellStyle::symbol(model_.isVolumeScan() ? QStringLiteral("internaldrive")
                                                                  : QStringLiteral("folder"),
                                            secondary, 14, this));
        name_->setText(model_.scanTargetName());
        ShellStyle::setTextColor(name_, SystemColors::label(scheme));
        size_->setText(Formatting::bytes(root->size()));
        ShellStyle::setTextColor(size_, secondary);
    }
    if (showPath) {
        path_->setText(Formatting::tildePath(focus->path()));
        path_->setColor(secondary);
    }
}

// Colours are resolved in refresh, so re-running it on polish and on palette or style changes
// recolours the bar for the current scheme.
bool StatusBar::event(QEvent* e) {
    if (e->type() == QEvent::Polish || e->type() == QEvent::ApplicationPaletteChange ||
        e->type() == QEvent::StyleChange)
        refresh();
    return QWidget::event(e);
}

} // namespace sorvek
