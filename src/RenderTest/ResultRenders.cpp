#include "RenderTest/RenderFrame.h"
#include "RenderTest/RenderTest.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/DiskTreemap.h"

#include <QVBoxLayout>

namespace sorvek {

int RenderTest::runTreemapTooltip(const QString& output) {
    if (!ensureApplication()) {
        printLine(QStringLiteral("❌ 渲染失败"));
        return 1;
    }
    const NodeRef root = syntheticTree();
    NodeRef start = root;
    for (FileNode* child : root->children())
        if (child->name() == "Code") {
            start = refInTree(root, child);
            break;
        }
    NodeRef leaf = firstLeaf(start);
    if (!leaf)
        leaf = root;

    RenderFrame frame(QColor::fromRgbF(0.96f, 0.96f, 0.96f, 1.0f));
    Appearance::force(&frame, ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* treemap = new DiskTreemap(root);
    treemap->setFixedSize(1000, 640);
    treemap->setPreviewHover(leaf.get());
    layout->addWidget(treemap, 0, Qt::AlignCenter);
    return render(frame, QSize(1032, 672), output);
}

int RenderTest::runDashboard(const QString&, bool) {
    return notBuilt();
}

int RenderTest::runDashboardScan(const std::string&, const QString&) {
    return notBuilt();
}

int RenderTest::runCapacityGap(const QString&, bool, bool) {
    return notBuilt();
}

int RenderTest::runSearchPanel(const QString&, bool) {
    return notBuilt();
}

int RenderTest::runBrowser(const QString&) {
    return notBuilt();
}

} // namespace sorvek
