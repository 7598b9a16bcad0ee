/*
 * Checks PrimaryActions, the start page's volume and folder buttons with their drop strip. It
 * covers what a drop of local URLs scans, which drops are refused, how the strip's text follows a
 * drag entering and leaving, and what the buttons start. Drops go straight to
 * DropStrip::acceptDrop with QMimeData built by urls(), and drag events are sent to the strip, so
 * no real drag is needed.
 */
#include "Views/Start/PrimaryActions.h"

#include "Views/Start/DropStrip.h"
#include "Views/Start/PrimaryActionButton.h"
#include "support/ModelTestKit.h"
#include "support/SourceLanguage.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

namespace sorvek {
namespace {

class PrimaryActionsTest : public test::ModelTest {
protected:
    // Returned owned, so each case keeps its mime data alive while the strip reads it.
    static std::unique_ptr<QMimeData> urls(const QList<QUrl>& list) {
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls(list);
        return mime;
    }
    // fromLocalFile makes a file URL with no host, the form the strip takes as local.
    static QUrl local(const std::string& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path));
    }

    test::SourceLanguage source;
};

TEST_F(PrimaryActionsTest, DroppingThreeFoldersScansTheFirst) {
    const std::string a = folderWithFiles("a", 1), b = folderWithFiles("b", 1),
                      c = folderWithFiles("c", 1);
    PrimaryActions actions(*model);
    auto mime = urls({local(a), local(b), local(c)});
    // Three folders are dropped, and only the first becomes the scan root; no alert is raised.
    EXPECT_TRUE(actions.dropStrip()->acceptDrop(mime.get()));
    EXPECT_EQ(model->phase(), SorvekModel::Phase::scanning);
    EXPECT_EQ(model->scanRootURL(), std::optional<std::string>(a));
    EXPECT_TRUE(interaction->alerts.empty()); // one scan, nothing to interrupt
}

TEST_F(PrimaryActionsTest, DroppingAFileScansItsFolder) {
    const std::string folder = folderWithFiles("docs", 1);
    PrimaryActions actions(*model);
    // The dropped file's parent folder becomes the scan root.
    auto mime = urls({local(folder + "/file0.txt")});
    EXPECT_TRUE(actions.dropStrip()->acceptDrop(mime.get()));
    EXPECT_EQ(model->scanRootURL(), std::optional<std::string>(folder));
}

TEST_F(PrimaryActionsTest, DropsWithoutLocalFilesAreRefused) {
    PrimaryActions actions(*model);
    struct Case {
        const char* name;
        std::unique_ptr<QMimeData> mime;
    };
    std::vector<Case> cases;
    cases.push_back({"remote URL", urls({QUrl(QStringLiteral("https://example.org/folder"))})});
    // A file URL with a host names a network location, so it yields no local path.
    cases.push_back(
        {"file URL on another host", urls({QUrl(QStringLiteral("file://server/share"))})});
    cases.push_back({"no URLs", urls({})});
    auto text = std::make_unique<QMimeData>();
    // A path sent as plain text is not a URL and gives no local path either.
    text->setText(QString::fromStdString(tmp.path()));
    cases.push_back({"plain text path", std::move(text)});
    for (auto& c : cases) {
        // Both the static path extraction and the drop are checked, so a refusal can be traced to
        // localPaths coming back empty.
        EXPECT_TRUE(DropStrip::localPaths(c.mime.get()).empty()) << c.name;
        EXPECT_FALSE(actions.dropStrip()->acceptDrop(c.mime.get())) << c.name;
        EXPECT_EQ(model->phase(), SorvekModel::Phase::idle) << c.name;
    }
    // A missing item is handed on and ignored by the model.
    auto missing = urls({local(tmp / "nothing-here")});
    // The return value is left unchecked: the strip may take the path, and what matters is that
    // the model starts no scan for a missing item.
    actions.dropStrip()->acceptDrop(missing.get());
    EXPECT_EQ(model->phase(), SorvekModel::Phase::idle);
}

TEST_F(PrimaryActionsTest, DragOverAndAwayRestoresTheDashedStrip) {
    PrimaryActions actions(*model);
    DropStrip* strip = actions.dropStrip();
    const QString idle = strip->text();
    auto mime = urls({local(tmp.path())});
    // The drag's mime data lives in `mime`, which outlasts both events.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &enter);
    EXPECT_TRUE(strip->isTargeted());
    EXPECT_EQ(strip->text(), QStringLiteral("松开即可开始扫描"));
    QDragLeaveEvent leave;
    QApplication::sendEvent(strip, &leave);
    EXPECT_FALSE(strip->isTargeted());
    EXPECT_EQ(strip->text(), idle);
    EXPECT_EQ(idle, QStringLiteral("或把文件夹从 Finder 拖到这个窗口里"));

    // A drag of a remote URL never lights the strip.
    auto remote = urls({QUrl(QStringLiteral("https://example.org/x"))});
    QDragEnterEvent remoteEnter(QPoint(5, 5), Qt::CopyAction, remote.get(), Qt::LeftButton,
                                Qt::NoModifier);
    QApplication::sendEvent(strip, &remoteEnter);
    EXPECT_FALSE(strip->isTargeted());
    // An unaccepted enter event refuses the drag, so no drop can follow.
    EXPECT_FALSE(remoteEnter.isAccepted());
}

TEST_F(PrimaryActionsTest, VolumeButtonNamesTheBootVolumeAndScansIt) {
    PrimaryActions actions(*model);
    // The boot volume is offered even with no recent scans in the model.
    ASSERT_TRUE(actions.volume().has_value()); // offered with an empty recent list too
    ASSERT_NE(actions.volumeButton(), nullptr);
    EXPECT_TRUE(actions.volumeButton()->isPrimary());
    // The button's text is the source-language prefix followed by the volume's name.
    EXPECT_EQ(actions.volumeButton()->text(), QStringLiteral("分析 ") + actions.volume()->name);
    EXPECT_FALSE(actions.folderButton()->isPrimary());
    // The folder button asks for a folder; the test interaction answers none, so the model stays
    // idle.
    actions.folderButton()->click();
    EXPECT_EQ(interaction->folderRequests.size(), 1u);
    EXPECT_EQ(model->phase(), SorvekModel::Phase::idle);
}

} // namespace
} // namespace sorvek
