#include "RenderTest/RenderFrame.h"
#include "RenderTest/RenderTest.h"

#include "Models/Pref.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Appearance.h"
#include "Views/Settings/GeneralSettings.h"
#include "Views/Settings/MenuBarPopover.h"
#include "Views/Settings/ScreenWipeController.h"
#include "Views/Settings/ScreenWipeOverlay.h"
#include "Views/Settings/ScreenWipeState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>

namespace sorvek {

namespace {

int renderFailed() {
    RenderTest::printLine(L("❌ 渲染失败"));
    return 1;
}

} // namespace

int RenderTest::runSettings(const QString& output) {
    if (!ensureApplication())
        return renderFailed();
    Pref::registerDefaults();
    SorvekModel model;
    RenderFrame frame(QColor::fromRgbF(0.96f, 0.96f, 0.96f, 1.0f));
    Appearance::force(&frame, ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GeneralSettings(model), 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addStretch(1);
    return render(frame, QSize(540, 640), output);
}

MenuBarPopover::Inputs RenderTest::samplePopoverInputs() {
    MenuBarPopover::Inputs in;
    in.volumeName = QStringLiteral("Macintosh HD");
    in.usedBytes = 322'800'000'000;
    in.availableBytes = 189'200'000'000;
    in.weeklyDelta = 1'200'000'000;
    in.breakdown = {{StorageCategory::apps, 128'000'000'000},
                    {StorageCategory::photos, 84'000'000'000},
                    {StorageCategory::videos, 56'000'000'000}};
    in.cleanableBytes = 24'200'000'000;
    in.cleanableCount = 4;
    in.lastScan = dateNow() - std::chrono::seconds(7200);
    return in;
}

int RenderTest::runMenuBar(const QString& output, bool dark) {
    if (!ensureApplication())
        return renderFailed();
    RenderFrame frame;
    Appearance::force(&frame, dark ? ColorScheme::dark : ColorScheme::light);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* popover = new MenuBarPopover({});
    layout->addWidget(popover);

    popover->setInputs(samplePopoverInputs()); // after the scheme is forced on its frame
    layout->activate();
    frame.adjustSize();
    return render(frame, popover->sizeHint(), output);
}

int RenderTest::runScreenWipe(const QString& output, double progress) {
    if (!ensureApplication())
        return renderFailed();
    auto state = std::make_shared<ScreenWipeState>();
    state->setProgress(progress); // unclamped: the overlay clamps when it draws
    ScreenWipeOverlay overlay(state);
    return render(overlay, QSize(900, 560), output);
}

namespace {

// The screen-wipe smoke run: numbered steps, each ending in a check of whether the cover windows
// are up. A step waits for what it needs by condition, never for a fixed time that a loaded machine
// may overrun (a late flicker would fall outside the focus grace, a late release would complete the
// hold); a wait that runs out fails that step's check.
class WipeSmoke {
public:
    int run() {
        QTimer::singleShot(300, qApp, [this] { start(); });
        return QApplication::exec();
    }

private:
    using Step = std::function<void()>;
    static constexpr int kBoundMs = 20'000;
    // Longer than the focus grace, counted from the latest show() on.
    static constexpr qint64 kPastGraceMs =
        std::chrono::milliseconds(ScreenWipeController::kFocusGrace).count() + 200;

    // Runs `next` once `done` holds, or once `kBoundMs` have passed without it.
    void await(std::function<bool()> done, Step next) {
        auto* poll = new QTimer(qApp);
        poll->setInterval(10);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        QObject::connect(poll, &QTimer::timeout, qApp,
                         [poll, since, done = std::move(done), next = std::move(next)] {
                             if (!done() && since->elapsed() < kBoundMs)
                                 return;
                             poll->stop();
                             poll->deleteLater();
                             next();
                         });
        poll->start();
    }

    static bool coversExposed() {
        const ScreenWipeController& c = ScreenWipeController::shared();
        if (!c.isUp())
            return false;
        for (const QPointer<QWidget>& w : c.windows())
            if (!w || !w->windowHandle() || !w->windowHandle()->isExposed())
                return false;
        return true;
    }

    void show() {
        ScreenWipeController::shared().show();
        shown_.start();
    }

    bool check(bool expectUp, const QString& text) {
        ScreenWipeController& c = ScreenWipeController::shared();
        if (c.isUp() == expectUp) {
            RenderTest::printLine(QStringLiteral("   ✓ ") + text);
            return true;
        }
        RenderTest::printLine(QStringLiteral("   ✗ ") + text);
        c.dismiss();
        RenderTest::printLine(L("❌ 擦屏幕冒烟失败：") + text);
        QCoreApplication::exit(1);
        return false;
    }

    void start() {
        screens_ = int(QGuiApplication::screens().size());
        RenderTest::printLine(L("1  进入擦屏幕模式"));
        show();
        // The covers stay a moment, so that whoever looks at the display sees them.
        await([this] { return coversExposed() && shown_.elapsed() >= 400; },
              [this] {
                  if (check(true, Lfn("%lld 块屏都盖上了黑窗", {screens_})))
                      step2();
              });
    }

    void step2() {
        ScreenWipeController& c = ScreenWipeController::shared();
        RenderTest::printLine(L("2  按住 Esc 后松开 —— 应取消，不退出"));
        // Released at the hold's first step, whenever that comes: a release that waited for a
        // timer could come after the hold had run its course.
        auto released = std::make_shared<bool>(false);
        auto* watch = new QObject(qApp);
        QObject::connect(
            c.state().get(), &ScreenWipeState::progressChanged, watch, [released, watch] {
                ScreenWipeController& c = ScreenWipeController::shared();
                if (*released || c.state()->progress() <= 0 || c.state()->progress() >= 1)
                    return;
                *released = true;
                c.endHold();
            });
        c.beginHold();
        await([released] { return *released || !ScreenWipeController::shared().isUp(); },
              [this, watch] {
                  delete watch;
                  if (check(true, L("松手取消后仍在擦屏幕模式")))
                      step3();
              });
    }

    void step3() {
        const double seconds =
            std::chrono::duration<double>(ScreenWipeController::kHoldToExit).count();
        RenderTest::printLine(Lf("3  按住 Esc 满 %@ 秒 —— 应退出", {QString::number(seconds)}));
        ScreenWipeController::shared().beginHold();
        await([] { return !ScreenWipeController::shared().isUp(); },
              [this] {
                  if (check(false, L("长按退出，黑窗已全部关闭")))
                      step4();
              });
    }

    void step4() {
        RenderTest::printLine(L("4  再次进入（窗口不复用；2.1.2 的崩溃就在这条重复开关的路径上）"));
        // The flicker right after entering, inside the focus grace however busy the machine.
        show();
        ScreenWipeController::shared().safetyExit(
            ScreenWipeController::SafetyEvent::resignedActive);
        if (check(true, L("刚进入时的失活抖动被忽略")))
            step5();
    }

    void step5() {
        RenderTest::printLine(L("5  抖动复查 —— app 仍在前台就不该误退"));
        await([] { return !ScreenWipeController::shared().recheckPending(); },
              [this] {
                  if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
                      if (check(true, L("复查看到 app 仍在前台，没有误退")))
                          step6();
                      return;
                  }
                  RenderTest::printLine(L("   – app 真的失去了前台，复查退出正确；重新进入继续"));
                  ScreenWipeController::shared().dismiss();
                  show();
                  step6();
              });
    }

    void step6() {
        // Past the focus grace of the latest entry, so the loss of focus ends the mode at once.
        await([this] { return shown_.elapsed() >= kPastGraceMs; },
              [this] {
                  RenderTest::printLine(L("6  模拟 Cmd-Tab 走掉 —— 安全退出"));
                  ScreenWipeController::shared().safetyExit(
                      ScreenWipeController::SafetyEvent::resignedActive);
                  if (check(false, L("app 失活后自动退出")))
                      step7();
              });
    }

    void step7() {
        RenderTest::printLine(L("7  再次进入后模拟插拔显示器 —— 安全退出"));
        show();
        await(coversExposed, [this] {
            ScreenWipeController::shared().safetyExit(
                ScreenWipeController::SafetyEvent::screensChanged);
            if (!check(false, L("显示器配置变化后自动退出")))
                return;
            ScreenWipeController::shared().dismiss();
            RenderTest::printLine(
                L("✅ 冒烟通过：擦屏幕模式进入 / 取消 / 长按退出 / 安全退出 / 重复开关无崩溃"));
            QCoreApplication::exit(0);
        });
    }

    QElapsedTimer shown_; // since the latest show()
    int screens_ = 0;
};

} // namespace

int RenderTest::runScreenWipeSmoke() {
    // On the real display when there is one: the cover windows are what it checks.
    if (!ensureLiveApplication())
        return renderFailed();
    WipeSmoke smoke;
    return smoke.run();
}

} // namespace sorvek
