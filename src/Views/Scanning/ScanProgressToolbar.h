#pragma once

#include <QWidget>

#include <optional>

namespace sorvek {

class SorvekModel;
class PulsingDot;
class ToneLabel;
class LinearProgressBar;
class IndeterminateBar;
class PlainButton;

// The scanning screen's top row: the dot, the share scanned (or "正在扫描" with a busy bar),
// the time left and the cancel button (Esc).
class ScanProgressToolbar : public QWidget {
    Q_OBJECT
public:
    explicit ScanProgressToolbar(SorvekModel& model, QWidget* parent = nullptr);

    void refresh();

    // The share shown, or nothing for the indeterminate form; NaN counts as 0.
    static std::optional<double> shownFraction(std::optional<double> fraction);
    // "剩余约 …", or nothing without a finite estimate.
    static std::optional<QString> etaText(std::optional<double> seconds);

    bool isDeterminate() const;
    QString percentText() const;
    QString statusText() const;
    bool showsEta() const;
    QString etaLabelText() const;
    PlainButton* cancelButton() const { return cancel_; }
    LinearProgressBar* progressBar() const { return bar_; }

private:
    SorvekModel& model_;
    PulsingDot* dot_;
    ToneLabel* percent_;
    ToneLabel* scanning_;
    LinearProgressBar* bar_;
    IndeterminateBar* busy_;
    ToneLabel* eta_;
    PlainButton* cancel_;
};

} // namespace sorvek
