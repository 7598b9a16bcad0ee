#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>

class QVBoxLayout;

namespace sorvek {

class LabeledRow;

// The frame of one settings tab: a column of rows inset 20 on every side, 16 between rows,
// then the footer saying that changes are saved at once. 540 wide.
class SettingsTab : public QWidget {
public:
    static constexpr int kWidth = 540;

    explicit SettingsTab(QWidget* parent = nullptr);

    LabeledRow* addRow(const QString& label);
    // The line between groups of rows, 4 above and below.
    void addDivider();
    QVBoxLayout* rows() const { return rows_; }

    // The settings font at a size in logical pixels.
    static QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal);
    // Greys a control out at half opacity and takes its input, or gives both back.
    static void setAvailable(QWidget* widget, bool available);
    static bool isAvailable(const QWidget* widget);

    // A preference as the tabs show it: the stored (or registered) value, else the tab's own
    // default.
    static bool boolPref(const QString& key, bool fallback);
    static int64_t integerPref(const QString& key, int64_t fallback);
    static double doublePref(const QString& key, double fallback);

    // A tab the window has set aside (its height policy Ignored) asks for no height, so the
    // window takes the height of the tab shown, not of the tallest.
    int heightForWidth(int width) const override;

private:
    QVBoxLayout* rows_;
};

} // namespace sorvek
