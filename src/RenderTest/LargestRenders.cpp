#include "RenderTest/RenderTest.h"

#include "Utilities/L10n.h"
#include "Views/Largest/PreviewWindowController.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace sorvek {

namespace {

// Runs the steps one after another on the event loop, `gapMs` apart, after `firstMs`.
void runSteps(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t next, int delayMs,
              int gapMs) {
    if (next >= steps->size())
        return;
    QTimer::singleShot(delayMs, qApp, [steps, next, gapMs] {
        (*steps)[next]();
        runSteps(steps, next + 1, gapMs, gapMs);
    });
}

} // namespace

int RenderTest::runPreviewSmoke(const std::vector<std::string>& paths) {
    if (paths.size() < 2) {
        printLine(L("用法: --smoke-preview <文件A> <文件B>"));
        return 2;
    }
    // Paths are taken as given, relative ones against the working folder; a missing file still
    // goes to the window.
    const std::string a = std::filesystem::absolute(paths[0]).lexically_normal().string();
    const std::string b = std::filesystem::absolute(paths[1]).lexically_normal().string();

    // A live window needs a display; without one the run still exercises the window code.
    if (!ensureLiveApplication())
        return notBuilt();

    PreviewWindowController& controller = PreviewWindowController::shared();
    auto open = [&controller](const std::string& path, std::function<void()> onClose) {
        controller.show(
            path, [] {}, std::move(onClose));
    };
    auto closeWindow = [&controller] {
        QWidget* window = controller.window();
        if (window && window->isVisible() && !controller.isClosing())
            window->close();
    };
    auto printOnClose = [] { printLine(L("   onClose 回调")); };

    auto steps = std::make_shared<std::vector<std::function<void()>>>();
    *steps = {
        [=] {
            printLine(L("1  打开预览 A"));
            open(a, printOnClose);
        },
        [=] {
            printLine(L("2  关闭预览"));
            closeWindow();
        },
        [=] {
            printLine(L("3  再打开预览 A（此前在这里崩）"));
            open(a, [] {});
        },
        [=] {
            printLine(L("4  换成 B（窗口开着直接切换）"));
            open(b, [] {});
        },
        [=] {
            printLine(L("5  关闭预览"));
            closeWindow();
        },
        [=] {
            printLine(L("6  再打开预览 B"));
            open(b, [] {});
        },
        [=] {
            printLine(L("10 全部关闭"));
            closeWindow();
        },
        [] {
            printLine(L("✅ 冒烟通过：预览窗口打开、关闭、再打开与切换内容均无崩溃"));
            QCoreApplication::exit(0);
        },
    };
    runSteps(steps, 0, 300, 600);
    return QCoreApplication::exec();
}

} // namespace sorvek
