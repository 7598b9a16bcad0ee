/*
 * Lays out a header with the count and a restore-all button, then one row per path with its
 * abbreviated text and a restore button, all in the order of the given vector. Each button only
 * calls its callback; a restore button passes its own copy of the path string, so later changes to
 * the caller's vector do not change what it sends. An empty callback makes its button do nothing.
 */
#include "Views/Settings/IgnoredPathsRows.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Settings/SettingsTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvek {

IgnoredPathsRows::IgnoredPathsRows(const std::vector<std::string>& paths,
                                   std::function<void(const std::string&)> onRestore,
                                   std::function<void()> onRestoreAll, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    // The count covers every given path, duplicates included; an empty list shows zero and builds
    // no rows.
    auto* count = new QLabel(Lf("%lld 项", {qlonglong(paths.size())}));
    count->setFont(SettingsTab::font(12));
    count->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(count);
    header->addStretch(1);
    auto* all = new QPushButton(L("全部恢复"));
    all->setFont(SettingsTab::font(12));
    connect(all, &QPushButton::clicked, this, [onRestoreAll] {
        if (onRestoreAll)
            onRestoreAll();
    });
    header->addWidget(all);
    column->addLayout(header);
    for (const std::string& path : paths) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        const QString shown = Formatting::tildePath(std::string_view(path));
        auto* label = new QLabel(shown);
        label->setTextFormat(Qt::PlainText);
        label->setFont(SettingsTab::font(12));
        // Escaped for the tooltip, which may render rich text, while the label itself is plain
        // text.
        label->setToolTip(shown.toHtmlEscaped());
        label->setMinimumWidth(0);
        // The ignored horizontal policy and zero minimum width let a long path be cut off at the
        // row's width instead of widening the tab; the tooltip still holds the whole path.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label, 1);
        auto* restore = new QPushButton(L("恢复"));
        restore->setFont(SettingsTab::font(12));
        connect(restore, &QPushButton::clicked, this, [onRestore, path] {
            if (onRestore)
                onRestore(path);
        });
        row->addWidget(restore);
        column->addLayout(row);
    }
}

} // namespace sorvek
