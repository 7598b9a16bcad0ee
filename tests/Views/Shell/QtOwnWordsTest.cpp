#include "Models/AppLanguage.h"
#include "Models/LaunchBehavior.h"
#include "Models/Pref.h"
#include "Models/TempLayout.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Settings/ScanSettings.h"
#include "Views/Shell/WindowedInteraction.h"
#include "support/ShownWindow.h"
#include "support/WaitUntil.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <utime.h>

namespace sorvek {
namespace {

// The words Qt's own catalogue gives its widgets in each of our languages, and the kind of a
// folder.
struct QtWords {
    AppLanguage language;
    QStringList menu; // a text field's context menu, without its shortcuts
    const char* lookIn;
    const char* fileType;
    const char* cancel;
    const char* nameColumn;
    const char* dateColumn;
    const char* folderKind; // ours: Qt's catalogues leave it in English
};

const QtWords kWords[] = {
    {AppLanguage::zhHant,
     {"復原(&U)", "重做(&R)", "剪下(&T)", "複製(&C)", "貼上(&P)", "刪除", "全部選擇"},
     "尋找於：",
     "檔案型態：",
     "取消",
     "名稱",
     "修改日期",
     "資料夾"},
    {AppLanguage::zhHans,
     {"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"},
     "查找范围：",
     "文件类型：",
     "取消",
     "名称",
     "修改日期",
     "文件夹"},
    {AppLanguage::en,
     {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"},
     "Look in:",
     "Files of type:",
     "Cancel",
     "Name",
     "Date Modified",
     "Folder"},
};

class QtOwnWordsTest : public test::TempLayoutTest {
protected:
    void TearDown() override {
        Pref::applyAppLanguage(AppLanguage::system);
        test::TempLayoutTest::TearDown();
    }

    // Runs `whileOpen` on the folder chooser that `open` shows, then cancels it.
    static void withChooser(const std::function<void()>& open,
                            const std::function<void(QFileDialog&)>& whileOpen) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            seen = true;
            whileOpen(*dialog);
            dialog->reject();
        });
        poll.start();
        open();
        EXPECT_TRUE(seen);
    }

    static QString menuText(const QString& actionText) {
        return actionText.section(u'\t', 0, 0); // "&Undo\tCtrl+Z"
    }
};

// A right click in the search field opens Qt's own menu: its words are the chosen language's,
// and follow the language setting when it changes.
TEST_F(QtOwnWordsTest, TheSearchFieldsMenuSpeaksTheChosenLanguage) {
    ResultSearchField field(QStringLiteral("mov"));
    ASSERT_TRUE(test::showExposed(field, {320, 40}));
    QLineEdit* entry = field.entry();
    for (const QtWords& words : kWords) {
        Pref::applyAppLanguage(words.language);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                                entry->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(entry, &click);
        QMenu* menu = nullptr;
        ASSERT_TRUE(test::waitUntil(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 2000))
            << words.language.rawValue().toStdString();
        QStringList shown;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                shown << menuText(action->text());
        EXPECT_EQ(shown, words.menu) << words.language.rawValue().toStdString();
        menu->close();
        QApplication::processEvents();
    }
}

// The folder chooser's labels, buttons and column headers are Qt's: the chosen language's, and
// the next language's as soon as the setting changes while it is open.
TEST_F(QtOwnWordsTest, TheFolderChooserSpeaksTheChosenLanguageAndSwitchesWhileOpen) {
    auto wordsOf = [](QFileDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QAbstractItemModel* model = view ? view->model() : nullptr;
        auto header = [&](int column) {
            return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
        };
        return QStringList{
            dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(),
            dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text(),
            buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : QString(),
            header(0),
            header(3),
        };
    };
    auto expected = [](const QtWords& w) {
        return QStringList{QString::fromUtf8(w.lookIn), QString::fromUtf8(w.fileType),
                           QString::fromUtf8(w.cancel), QString::fromUtf8(w.nameColumn),
                           QString::fromUtf8(w.dateColumn)};
    };
    Pref::applyAppLanguage(AppLanguage::zhHant);
    WindowedInteraction interaction([]() -> QWidget* { return nullptr; });
    withChooser([&] { interaction.chooseFolder(QStringLiteral("扫描"), QStringLiteral("…")); },
                [&](QFileDialog& dialog) {
                    EXPECT_EQ(wordsOf(dialog), expected(kWords[0]));
                    for (const QtWords& words : kWords) {
                        Pref::applyAppLanguage(words.language);
                        QApplication::processEvents(); // the dialog retranslates
                        EXPECT_EQ(wordsOf(dialog), expected(words))
                            << words.language.rawValue().toStdString();
                    }
                });
}

// Both folder choosers (the start page's and the settings' default location) write a folder's
// kind and its modification date as the rest of the program does, in every language: never
// Qt's English "Folder" nor its system-locale short format, whose Traditional Chinese times
// read "B3:04".
TEST_F(QtOwnWordsTest, TheFolderChoosersRowsReadAsTheProgramWritesThem) {
    const std::string folder = tmp.makeDir("Projects"); // in the home folder
    const time_t modified = 1704467040;                 // 2024-01-05 15:04:00 UTC
    const utimbuf times{modified, modified};
    ASSERT_EQ(::utime(folder.c_str(), &times), 0);
    const Date date = dateFromUnixSeconds(double(modified));

    // The kind and date columns of the folder's row.
    auto rowShown = [](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(PlatformLayout::current()->home));
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QStringList texts;
        test::waitUntil(
            [&] {
                QAbstractItemModel* model = view->model();
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < model->rowCount(root); ++row)
                    if (model->index(row, 0, root).data().toString() == "Projects")
                        texts = QStringList{model->index(row, 2, root).data().toString(),
                                            model->index(row, 3, root).data().toString()};
                return !texts.isEmpty() && !texts[1].isEmpty();
            },
            5000);
        return texts;
    };
    WindowedInteraction interaction([]() -> QWidget* { return nullptr; });
    Pref::setLaunchBehavior(LaunchBehavior::autoScan); // the default location can be chosen
    ScanSettings settings;
    ASSERT_TRUE(test::showExposed(settings, {600, 500}));
    QPushButton* choose = nullptr;
    for (QPushButton* button : settings.findChildren<QPushButton*>())
        if (button->text() == L("选择…"))
            choose = button;
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(choose->isEnabled());

    const std::pair<const char*, std::function<void()>> choosers[] = {
        {"start page",
         [&] { interaction.chooseFolder(QStringLiteral("扫描"), QStringLiteral("…")); }},
        {"settings", [&] { choose->click(); }},
    };
    for (const auto& [which, open] : choosers)
        for (const QtWords& words : kWords) {
            Pref::applyAppLanguage(words.language);
            QStringList shown;
            withChooser(open, [&](QFileDialog& dialog) { shown = rowShown(dialog); });
            const std::string what =
                std::string(which) + " " + words.language.rawValue().toStdString();
            EXPECT_EQ(shown,
                      (QStringList{QString::fromUtf8(words.folderKind), Formatting::date(date)}))
                << what;
            EXPECT_FALSE(shown.value(1).contains(u'B'))
                << what << ": " << shown.value(1).toStdString();
        }
}

} // namespace
} // namespace sorvek
