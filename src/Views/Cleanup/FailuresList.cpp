#include "Views/Cleanup/FailuresList.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Divider.h"
#include "Views/Kit/RoundedSurface.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/ToneLabel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvek {

namespace {

const QColor kOrange(0xFF, 0x95, 0x00);

} // namespace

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
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    for (size_t i = 0; i < failures.size(); ++i) {
        const CleanupFailure& f = failures[i];
        auto* entry = new QWidget(list);
        auto* e = new QVBoxLayout(entry);
        e->setContentsMargins(14, 9, 14, 9);
        e->setSpacing(2);
        auto* line = new QHBoxLayout;
        const QString reasonText = f.reason.text();
        auto* name = new ToneLabel(f.name.text(), 13, QFont::Medium, Tone::primary(), entry);
        name->setElideMiddle(true);
        line->addWidget(name, 1);
        auto* reason = new ToneLabel(reasonText, 12, QFont::Normal, Tone::secondary(), entry);
        // Wrapped whole: the reason is what the row is for, and a cut one loses its advice.
        reason->setWordWrap(true);
        reason->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        reason->setMaximumWidth(360);
        // As wide as it needs up to that, so a long one wraps into few lines; the name gives way.
        reason->setMinimumWidth(
            std::min(360, reason->fontMetrics().horizontalAdvance(reasonText) + 1));
        line->addWidget(reason);
        e->addLayout(line);
        if (!f.path.empty()) {
            auto* path = new ToneLabel(Formatting::tildePath(f.path), 10.5, QFont::Normal,
                                       Tone::tertiary(), entry);
            mono.setPixelSize(11);
            path->setFont(mono);
            path->setElideMiddle(true);
            e->addWidget(path);
        }
        rows->addWidget(entry);
        // No line after the last one.
        if (f.id != failures.back().id) {
            rows->addWidget(new Divider(Qt::Horizontal, 1, list));
            ++dividerCount_;
        }
    }
    v->addWidget(list);
}

} // namespace sorvek
