#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QTimer;
class QVariantAnimation;

namespace sorvek {

class ScreenWipeState;

// The content of a screen-wipe cover window: black, with a welcome hint that fades after a
// while, a reminder of how to leave after any input, or the ring that fills while Esc is held.
// Only reads the state.
class ScreenWipeOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWelcomeMs = 4000;
    static constexpr int kReminderMs = 2500;

    explicit ScreenWipeOverlay(std::shared_ptr<ScreenWipeState> state, QWidget* parent = nullptr);

    enum class Shown { black, welcome, reminder, ring };
    Shown shown() const;
    bool hintVisible() const { return hintVisible_; }
    qreal hintOpacity() const { return hintOpacity_; }
    // Test seam: how long the welcome hint and the reminder stay; starts the hint again.
    void setHintPauses(int welcomeMs, int reminderMs);

    // The progress the ring draws: clamped to 0 … 1, NaN as 0.
    static double drawnProgress(double progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restartHint();
    void setHintVisible(bool visible, int fadeMs);

    std::shared_ptr<ScreenWipeState> state_;
    bool hintVisible_ = true;
    qreal hintOpacity_ = 1;
    int welcomeMs_ = kWelcomeMs;
    int reminderMs_ = kReminderMs;
    QTimer* hintTimer_;
    QVariantAnimation* fade_;
};

} // namespace sorvek
