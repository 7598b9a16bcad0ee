#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace sorvek {

// A modal alert of the window: a title, a message, an optional read-only scrolling text
// (release notes, lists of items) and its buttons. Every text is plain text. Return picks the
// default button, Esc or closing the window the cancel button (the last one unless told).
class AlertDialog : public QDialog {
public:
    enum class Style { informational, warning, critical };

    AlertDialog(Style style, const QString& title, const QString& message, QStringList buttons,
                const QString& scrollingText, QWidget* parent = nullptr, int defaultButton = 0,
                int cancelButton = -1);

    // The index of the button that ended it (the cancel button when closed otherwise).
    int run();
    QPushButton* button(int index) const;
    int buttonCount() const { return int(buttons_.size()); }
    // A message still being made: every button but the cancel one waits (disabled) for its
    // text; none when `message` is empty.
    void setPendingMessage(const QString& message, bool pending);

    static int run(Style style, const QString& title, const QString& message,
                   const QStringList& buttons, const QString& scrollingText, QWidget* parent,
                   int defaultButton = 0, int cancelButton = -1);

protected:
    void reject() override;

private:
    QList<QPushButton*> buttons_;
    QLabel* message_ = nullptr;
    int answer_ = 0;
    int cancel_ = 0;
};

} // namespace sorvek
