/*
 * Wraps a frameless QLineEdit in a painted rounded card with a magnifier icon and a clear button
 * that shows only while there is text. User edits and clear clicks go through edit, which updates
 * the clear button and emits textEdited; setText from the owner only refreshes the button, so the
 * text is not echoed back. An event filter on the entry turns Return, Up, Down and Escape into
 * signals and focus moves, and repaints the card on focus changes so the ring drawn in paintEvent
 * follows the entry.
 */
#include "Views/Result/ResultSearchField.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Result/SymbolButton.h"
#include "Views/Result/SymbolIcon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace sorvek {

ResultSearchField::ResultSearchField(const QString& text, int focusRequest, QWidget* parent)
    : QWidget(parent), focusRequest_(focusRequest) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 6, 9, 6);
    row->setSpacing(6);
    row->addWidget(
        new SymbolIcon(QStringLiteral("magnifyingglass"), 12, ResultLook::Tone::secondary, this));
    entry_ = new QLineEdit(this);
    entry_->setFrame(false);
    entry_->setFont(SystemFont::make(13));
    entry_->setPlaceholderText(L("搜索 (⌘F)"));
    entry_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Transparent, so the card painted in paintEvent shows behind the text.
    entry_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    entry_->setText(text);
    entry_->installEventFilter(this);
    row->addWidget(entry_, 1);
    clear_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 11, ResultLook::Tone::secondary,
                              this);
    row->addWidget(clear_);
    syncClear();

    // textEdited fires for user edits only, not for setText, which keeps the owner's text from
    // coming back as an edit.
    connect(entry_, &QLineEdit::textEdited, this, [this](const QString& t) { edit(t); });
    // Clearing keeps the focus where it is.
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        // setText emits no textEdited, so the empty text is reported through edit explicitly.
        entry_->setText(QString());
        edit(QString());
    });
}

QString ResultSearchField::text() const {
    return entry_->text();
}

void ResultSearchField::setText(const QString& text) {
    if (entry_->text() != text)
        entry_->setText(text);
    syncClear();
}

void ResultSearchField::setFocusRequest(int request) {
    // Request 3 followed by 3 does nothing; a following 4 focuses the entry.
    if (request == focusRequest_)
        return;
    focusRequest_ = request;
    entry_->setFocus(Qt::OtherFocusReason);
}

bool ResultSearchField::isFocused() const {
    return entry_->hasFocus();
}

QSize ResultSearchField::sizeHint() const {
    // At least 200 by 28 px, taller if the row's contents need it.
    return {200, std::max(28, QWidget::sizeHint().height())};
}

void ResultSearchField::edit(const QString& text) {
    syncClear();
    emit textEdited(text);
}

void ResultSearchField::syncClear() {
    clear_->setVisible(!entry_->text().isEmpty());
}

bool ResultSearchField::eventFilter(QObject* watched, QEvent* event) {
    // The frame is ours: it draws the entry's keyboard focus.
    if (watched == entry_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The entry's own editing keys come before the window's shortcuts on the same keys
    // (Ctrl+Backspace and Ctrl+Delete delete a word here, not the item chosen).
    if (watched == entry_ && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::DeleteStartOfWord) ||
            key->matches(QKeySequence::DeleteEndOfWord)) {
            key->accept();
            return true;
        }
    }
    if (watched == entry_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit submitted();
            return true;
        case Qt::Key_Down:
            emit moved(+1);
            return true;
        case Qt::Key_Up:
            emit moved(-1);
            return true;
        case Qt::Key_Escape:
            // An empty field reports no edit; either way the focus then leaves.
            if (!entry_->text().isEmpty()) {
                entry_->setText(QString());
                edit(QString());
            }
            // Back to the screen's home stop, where the keys show.
            FocusSpot::goHome(window(), true);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ResultSearchField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    QPainterPath path;
    // Inset by half a pixel so the 1 px outline falls on whole pixels.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    p.fillPath(path, Palette::card.resolve(scheme));
    p.setPen(
        QPen(ResultLook::withAlpha(ResultLook::tone(ResultLook::Tone::secondary, scheme), 0.2), 1));
    p.drawPath(path);
    FocusRing::paintFor(p, entry_, QRectF(rect()), 7, Palette::card.resolve(scheme));
    QPalette pal = entry_->palette();
    const QColor text = ResultLook::tone(ResultLook::Tone::primary, scheme);
    // The colours are set only when they differ, so each repaint does not set the palette again.
    if (pal.color(QPalette::Text) != text) {
        pal.setColor(QPalette::Text, text);
        pal.setColor(QPalette::PlaceholderText,
                     ResultLook::tone(ResultLook::Tone::tertiary, scheme));
        entry_->setPalette(pal);
    }
}

} // namespace sorvek
