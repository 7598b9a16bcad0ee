#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;

namespace sorvek {

// A modal alert of the window: a title, a message, an optional read-only scrolling text
// (release notes, lists of items) and its buttons. Every text is plain text. Return picks the
// default button and Esc or closing the window the cancel button: for a question that can
// move, delete or interrupt something (a warning or critical alert with a cancel button), the
// default is the cancel button too.
class AlertDialog : public QDialog {
public:
    enum class Style { informational, warning, critical };

    AlertDialog(Style style, const QString& title, const QString& message, QStringList buttons,
                const QString& scrollingText, QWidget* parent = nullptr);

    // The button that Esc picks: "取消" when present, else the last one.
    static int cancelIndex(const QStringList& buttons);
    static int defaultIndex(Style style, const QStringList& buttons);

    // The index of the button that ended it (the cancel button when closed otherwise).
    int run();
    QPushButton* button(int index) const;
    int buttonCount() const { return int(buttons_.size()); }

    static int run(Style style, const QString& title, const QString& message,
                   const QStringList& buttons, const QString& scrollingText, QWidget* parent);

protected:
    void reject() override;

private:
    QList<QPushButton*> buttons_;
    int answer_ = 0;
    int cancel_ = 0;
};

} // namespace sorvek
