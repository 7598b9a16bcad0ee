#pragma once

// Kept free of the test framework: the benchmarks run the same cycles.
#include "AppDelegate.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupSuccessView.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Shell/AlertDialog.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>

namespace sorvek::test {

// Cleanups one after another in the program's own main window, as a user does them: tick two
// items, move them to the Trash (confirmed in the dialog), read the receipt, delete them for
// good (confirmed), press Done, and go back to the cleanup screen with the toolbar. Private XDG
// folders are the caller's to set before.
class CleanupCycles {
public:
    static constexpr int kItemsPerCycle = 2;

    // Compiled caches of `count` small Python projects under `root`: each is a line on a card.
    static bool makeCorpus(const QDir& root, int count) {
        const QByteArray bytes(24 * 1024, 'p');
        for (int i = 0; i < count; ++i) {
            const QString caches =
                root.filePath(QStringLiteral("project%1/__pycache__").arg(i, 3, 10, QChar(u'0')));
            if (!QDir().mkpath(caches))
                return false;
            for (int f = 0; f < 3; ++f) {
                QFile file(caches + QStringLiteral("/module%1.cpython-311.pyc").arg(f));
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                    return false;
            }
        }
        return true;
    }

    static void spin(int ms) {
        const QDeadlineTimer until(ms);
        while (!until.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThread::msleep(1);
        }
    }

    static bool spinUntil(const std::function<bool()>& done, int ms = 30'000) {
        const QDeadlineTimer until(ms);
        while (!done() && !until.hasExpired())
            spin(2);
        return done();
    }

    // The program as its main sets it up, in English, its window on the cleanup screen of a
    // scan of `folder`.
    explicit CleanupCycles(const QString& folder) {
        QApplication::setQuitOnLastWindowClosed(false);
        Pref::setBool(Pref::hasCompletedOnboarding, true);
        Preferences::setValue(Pref::appLanguage, QStringLiteral("en"));
        delegate_ = std::make_unique<AppDelegate>();
        delegate_->applicationDidFinishLaunching(nullptr);
        delegate_->showMainWindow();
        SorvekModel& model = delegate_->model();
        model.startScan(QFile::encodeName(folder).toStdString());
        if (spinUntil([&] { return model.phase() == SorvekModel::Phase::loaded; }))
            model.openCleanup(nullptr);
    }

    // One cycle; false, and a line on standard error, when a step never came.
    bool cycle() {
        SorvekModel& model = delegate_->model();
        if (!spinUntil([&] { return page<CleanupView>() && !model.isAnalyzingCleanup(); }))
            return fail("no cleanup screen");
        SorvekModel::UuidSet ticked;
        for (const CleanupSuggestion& s : model.cleanupSuggestions())
            for (const CleanupItem& item : s.items)
                if (ticked.size() < kItemsPerCycle)
                    ticked.insert(item.id);
        if (ticked.empty())
            return fail("nothing left to clean");
        model.setSelectedItemIDs(ticked);
        spin(5);
        confirmNextQuestion();
        page<CleanupView>()->moveButton()->click();
        if (!spinUntil([&] { return page<CleanupSuccessView>() && !model.isCleaning(); }))
            return fail("no receipt");
        spin(30);
        confirmNextQuestion();
        page<CleanupSuccessView>()->deleteButton()->click();
        if (!spinUntil([&] {
                const auto& receipt = model.lastCleanupResult();
                return receipt && receipt->hasAttemptedPermanentDeletion && !model.isCleaning();
            }))
            return fail("the deletion never ended");
        spin(30);
        page<CleanupSuccessView>()->doneButton()->click();
        // Done shows the overview; the toolbar's button the suggestions again.
        if (!spinUntil([&] { return model.viewMode() == ViewMode::dashboard; }))
            return fail("Done did not leave the receipt");
        spin(30);
        content()->modeButton(ViewMode::cleanup)->click();
        return spinUntil([&] { return page<CleanupView>() != nullptr; }) ||
               fail("no way back to the cleanup screen");
    }

    // The interface language changed as the settings change it ("en", "zh-Hans", "zh-Hant").
    bool switchLanguage(const char* id) {
        Preferences::setValue(Pref::appLanguage, QString::fromLatin1(id));
        spin(40);
        return page<CleanupView>() != nullptr || fail("the cleanup screen went");
    }

private:
    ContentView* content() const { return delegate_->mainWindow()->content(); }

    template <typename View> View* page() const { return qobject_cast<View*>(content()->page()); }

    // Answers the next modal question with its first button (move, delete) once it has been on
    // screen for a moment, as a user's click does.
    static void confirmNextQuestion(int shownFor = 0) {
        QTimer::singleShot(10, qApp, [shownFor] {
            auto* dialog = dynamic_cast<AlertDialog*>(QApplication::activeModalWidget());
            const bool shown =
                dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
            if (shown && shownFor >= 50)
                dialog->button(0)->click();
            else
                confirmNextQuestion(shown ? shownFor + 10 : 0);
        });
    }

    bool fail(const char* what) const {
        std::fprintf(stderr, "%s (screen %s, %zu suggestions)\n", what,
                     ContentView::routeName(content()->currentRoute()),
                     delegate_->model().cleanupSuggestions().size());
        return false;
    }

    std::unique_ptr<AppDelegate> delegate_;
};

} // namespace sorvek::test
