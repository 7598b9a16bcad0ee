#include "Views/Cleanup/IgnoredPathsList.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Cleanup/LinkButton.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Result/ResultLook.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace sorvek {

IgnoredPathsList::IgnoredPathsList(std::vector<std::string> paths,
                                   std::function<void(const std::string&)> onRestore,
                                   std::function<void()> onRestoreAll, QWidget* parent)
    : QWidget(parent), paths_(std::move(paths)), onRestore_(std::move(onRestore)),
      onRestoreAll_(std::move(onRestoreAll)) {
    setFixedWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(new ToneLabel(L("已忽略的路径"), 12, QFont::DemiBold, Tone::primary(), this));
    header->addStretch(1);
    restoreAll_ = new LinkButton(L("全部恢复"), 11, this);
    connect(restoreAll_, &QAbstractButton::clicked, this, [this] {
        if (onRestoreAll_)
            onRestoreAll_();
    });
    header->addWidget(restoreAll_);
    layout->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from button to button; the list itself would take the focus unseen.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    auto* list = new QVBoxLayout(inner);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    for (const std::string& path : paths_) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(8);
        auto* text =
            new ToneLabel(Formatting::tildePath(path), 11, QFont::Normal, Tone::primary(), inner);
        text->setFont(mono);
        text->setElideMiddle(true);
        text->setToolTip(ResultLook::tooltip(QString::fromStdString(path)));
        line->addWidget(text, 1);
        line->addSpacing(8);
        auto* restore = new LinkButton(L("恢复"), 11, inner);
        FocusSpot::setKey(restore, QStringLiteral("ignored:") + QString::fromStdString(path));
        connect(restore, &QAbstractButton::clicked, this, [this, path] {
            if (onRestore_)
                onRestore_(path);
        });
        restoreButtons_.push_back(restore);
        line->addWidget(restore);
        list->addLayout(line);
        list->addWidget(new Divider(Qt::Horizontal, 0.4, inner));
    }
    list->addStretch(1);
    scroll->setWidget(inner);
    inner->adjustSize();
    scroll->setMaximumHeight(260);
    scroll->setMinimumHeight(qMin(260, inner->sizeHint().height()));
    layout->addWidget(scroll);
}

} // namespace sorvek
