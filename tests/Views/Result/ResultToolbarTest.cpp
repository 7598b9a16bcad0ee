#include "Views/Result/ResultToolbar.h"
#include "Views/Result/CrumbButton.h"
#include "Views/Result/CrumbRow.h"
#include "Views/Result/DetailChip.h"
#include "Views/Result/SymbolButton.h"
#include "Views/Result/SymbolIcon.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

std::vector<PathCrumb> deepPath(int depth) {
    std::vector<PathCrumb> crumbs;
    NodeRef node = FileNode::make("/", "", true, 0);
    for (int i = 0; i < depth; ++i)
        crumbs.push_back(
            {node, QStringLiteral("a rather long folder name %1").arg(i), 0, i == depth - 1});
    return crumbs;
}

TEST(ResultToolbarTest, ADeepPathNeverWidensTheToolbar) {
    ResultToolbar::Inputs in;
    in.crumbs = deepPath(1);
    ResultToolbar shallow(in);
    in.crumbs = deepPath(300);
    ResultToolbar deep(in);
    EXPECT_EQ(deep.minimumSizeHint().width(), shallow.minimumSizeHint().width());
    EXPECT_EQ(deep.crumbRow()->buttons().size(), 300u);

    deep.resize(900, 48);
    deep.show();
    // The current crumb stays in view at the trailing end of the row.
    CrumbButton* current = deep.crumbRow()->buttons().back();
    EXPECT_TRUE(current->isCurrent());
    EXPECT_LE(current->geometry().right(), deep.crumbRow()->width());
    EXPECT_GE(current->geometry().left(), 0);
}

TEST(ResultToolbarTest, CrumbsNearestTheRootGiveWayFirst) {
    EXPECT_EQ(CrumbRow::fit({100, 100, 100}, 300), (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(CrumbRow::fit({100, 100, 100}, 250), (std::vector<int>{50, 100, 100}));
    // Both earlier crumbs reach their floor before the current one gives anything.
    EXPECT_EQ(CrumbRow::fit({100, 100, 100}, 150), (std::vector<int>{28, 28, 94}));
    // A crumb shorter than the floor keeps its own width.
    EXPECT_EQ(CrumbRow::fit({10, 100}, 0), (std::vector<int>{10, 28}));
}

TEST(ResultToolbarTest, UpButtonAndCrumbClicks) {
    ResultToolbar::Inputs in;
    in.crumbs = deepPath(1);
    in.canGoBack = false;
    ResultToolbar toolbar(in);
    EXPECT_FALSE(toolbar.upButton()->isEnabled());
    EXPECT_TRUE(toolbar.crumbRow()->findChildren<SymbolIcon*>().empty()); // one crumb: no chevron
    QSignalSpy crumb(&toolbar, &ResultToolbar::crumbClicked);
    toolbar.crumbRow()->buttons()[0]->click();
    ASSERT_EQ(crumb.count(), 1);
    EXPECT_EQ(crumb[0][0].value<NodeRef>().get(), in.crumbs[0].node.get());
    EXPECT_TRUE(toolbar.detailChip()->isHidden());
    in.canGoBack = true;
    in.detail = QStringLiteral("1 GB · 占总 5%");
    toolbar.setInputs(in);
    EXPECT_TRUE(toolbar.upButton()->isEnabled());
    EXPECT_FALSE(toolbar.detailChip()->isHidden());
}

} // namespace
} // namespace sorvek
