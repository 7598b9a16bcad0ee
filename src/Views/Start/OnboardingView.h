#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace sorvek {

class PlainButton;
class SorvekButton;

// The first-launch walk-through: a welcome, three features and the disk-access step, with a
// footer to move between them. It reads no model; finishing or skipping calls `onFinish`.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLastStep = 2;

    // Answers whether the process may read every file; none: the system's answer.
    using AccessProbe = std::function<bool()>;

    OnboardingView(std::function<void()> onFinish, int initialStep = 0, QWidget* parent = nullptr,
                   AccessProbe probe = {});

    int step() const { return step_; }
    bool fdaGranted() const { return fdaGranted_; }
    // Whether the application runs installed (with a desktop entry) or as a bare executable.
    static bool runsPackaged();

    PlainButton* backButton() const { return back_; }
    PlainButton* skipButton() const { return skip_; }
    SorvekButton* primaryButton() const { return primary_; }
    // The index of the highlighted dot, or -1 when none is.
    int highlightedDot() const;
    // The leading gap before "跳过".
    int skipLeadingPadding() const;

    void goBack();
    void advance(); // the primary button
    void recheckAccess();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showStep();
    QWidget* welcome();
    QWidget* features();
    QWidget* fullDiskAccess();

    std::function<void()> onFinish_;
    AccessProbe probe_;
    int step_;
    bool fdaGranted_;
    QWidget* stepHost_;
    QVBoxLayout* stepLayout_;
    QWidget* content_ = nullptr;
    PlainButton* back_;
    PlainButton* skip_;
    QWidget* skipGap_;
    SorvekButton* primary_;
    QWidget* dots_;
};

} // namespace sorvek
