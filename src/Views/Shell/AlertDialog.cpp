#include "Views/Shell/AlertDialog.h"

#include "Utilities/L10n.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusRingOverlay.h"
#include "Views/Kit/PaddedPushButton.h"
#include "Views/Kit/StylePictures.h"
#include "Views/Kit/SymbolView.h"
#include "Views/Kit/SystemFont.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// A symbol 48 pixels square.
constexpr qreal kIconFontSize = 40;
// A message of more lines than this (a failed cleanup's, one line an item) scrolls in a box of
// its own, so that the dialog and its buttons stay on the screen.
constexpr int kMessageLinesShown = 12;

// A button of the style with room around it for the keyboard's focus ring. The style marks the
// focus with the accent outline it also gives the default button, which cannot tell a focused
// default button (Cancel of the confirmations) from an idle one; the ring runs outside it.
class AlertButton : public PaddedPushButton {
public:
    AlertButton(const QString& text, QWidget* parent) : PaddedPushButton(text, parent) {}

    QSize sizeHint() const override {
        return PaddedPushButton::sizeHint().grownBy(FocusRing::labelRoom());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = rect().marginsRemoved(FocusRing::labelRoom());
        // The ring is the focus's only mark.
        option.state &= ~QStyle::State_HasFocus;
        p.drawControl(QStyle::CE_PushButton, option);
        FocusRing::paintFor(p, this, QRectF(rect()), kRingRadius);
    }

private:
    // The style's corner, grown by the room.
    static constexpr qreal kRingRadius = 5;
};

// The read-only box scrolls by the keys as a document does: the arrows, the page keys, Home and
// End already; Ctrl+Home and Ctrl+End, which only move a caret it does not have, to its ends too.
class DocumentEnds : public QObject {
public:
    explicit DocumentEnds(QAbstractScrollArea* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QScrollBar* bar = box_->verticalScrollBar();
        if (key->matches(QKeySequence::MoveToStartOfDocument))
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
        else if (key->matches(QKeySequence::MoveToEndOfDocument))
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
        else
            return false;
        return true;
    }

private:
    QAbstractScrollArea* box_;
};

} // namespace

AlertDialog::AlertDialog(Style style, const QString& title, const QString& message,
                         QStringList buttons, const QString& scrollingText, QWidget* parent,
                         int defaultButton, int cancelButton)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sorvek"));
    setModal(true);
    if (buttons.isEmpty())
        buttons << L("好");
    const int last = int(buttons.size()) - 1;
    cancel_ = cancelButton >= 0 && cancelButton <= last ? cancelButton : last;
    const int preferred = defaultButton >= 0 && defaultButton <= last ? defaultButton : 0;

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 16);
    outer->setSpacing(16);
    // Drawn from the symbols at the screen's pixel ratio: the style's message box pictures are
    // small bitmaps, coarse on a high-density screen.
    auto* icon =
        style == Style::critical
            ? new SymbolView(QStringLiteral("xmark.circle.fill"), kIconFontSize,
                             Tone::fixed(QColor(255, 59, 48)), this)
        : style == Style::warning
            ? new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), kIconFontSize,
                             Tone::fixed(QColor(0xFF, 0x95, 0x00)), this)
            : new SymbolView(QStringLiteral("info.circle"), kIconFontSize, Tone::accent(), this);
    icon->setObjectName(QStringLiteral("alertIcon"));
    outer->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    outer->addLayout(column, 1);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("alertTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleLabel->setFont(SystemFont::make(14, QFont::DemiBold));
    column->addWidget(titleLabel);
    const bool messageScrolls = message.count(QLatin1Char('\n')) >= kMessageLinesShown;
    const QString boxText = !messageScrolls ? scrollingText
                            : scrollingText.isEmpty()
                                ? message
                                : message + QStringLiteral("\n\n") + scrollingText;
    if (!message.isEmpty() && !messageScrolls) {
        auto* messageLabel = new QLabel(message, this);
        messageLabel->setObjectName(QStringLiteral("alertMessage"));
        messageLabel->setTextFormat(Qt::PlainText);
        messageLabel->setWordWrap(true);
        messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(messageLabel);
        message_ = messageLabel;
    }
    if (!boxText.isEmpty()) {
        auto* text = new QPlainTextEdit(this);
        text->setObjectName(QStringLiteral("alertScrollingText"));
        text->setReadOnly(true);
        text->setPlainText(boxText);
        text->setMinimumSize(420, 180);
        // A stop of Tab that the arrow and page keys scroll, and that leaves Return and Esc to
        // the buttons: it shows where the focus is like the buttons do.
        new FocusRingOverlay(text, text, 3, QPalette::Base);
        new DocumentEnds(text);
        column->addWidget(text, 1);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Left to right with the first (or default) button rightmost, as desktop dialogs place it.
    for (int i = int(buttons.size()) - 1; i >= 0; --i) {
        auto* b = new AlertButton(buttons[i], this);
        b->setAutoDefault(false);
        b->setDefault(i == preferred);
        connect(b, &QPushButton::clicked, this, [this, i] {
            answer_ = i;
            accept();
        });
        row->addWidget(b);
        buttons_.prepend(b);
    }
    column->addLayout(row);
    if (QPushButton* b = button(preferred))
        b->setFocus();
}

QPushButton* AlertDialog::button(int index) const {
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void AlertDialog::setPendingMessage(const QString& message, bool pending) {
    if (message_ && !message.isEmpty() && message_->text() != message) {
        message_->setText(message);
        // Shown already: it grows to the new text at its width, never shrinks under the pointer.
        if (isVisible()) {
            layout()->activate();
            const int tall = heightForWidth(width());
            resize(width(), std::max(height(), tall > 0 ? tall : sizeHint().height()));
        }
    }
    for (int i = 0; i < buttons_.size(); ++i)
        if (i != cancel_)
            buttons_[i]->setEnabled(!pending);
}

void AlertDialog::reject() {
    answer_ = cancel_;
    QDialog::reject();
}

int AlertDialog::run() {
    answer_ = cancel_;
    exec();
    StylePictures::letGo();
    // The window it came from takes the keys again, with the focus where it was: without a
    // window manager to do it, the keys would go nowhere.
    if (QWidget* owner = parentWidget(); owner && owner->window()->isVisible())
        owner->window()->activateWindow();
    return answer_;
}

int AlertDialog::run(Style style, const QString& title, const QString& message,
                     const QStringList& buttons, const QString& scrollingText, QWidget* parent,
                     int defaultButton, int cancelButton) {
    AlertDialog dialog(style, title, message, buttons, scrollingText,
                       parent ? parent : QApplication::activeWindow(), defaultButton, cancelButton);
    return dialog.run();
}

} // namespace sorvek
