#pragma once

#include "Views/Largest/MiddleElidedLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <string>
#include <vector>

namespace sorvek::test {

// While alive, records the texts of the labels, buttons, pickers and fields that are drawn, in the
// order they are drawn: what a render shows, not what hidden widgets hold.
class PaintedTexts : public QObject {
public:
    PaintedTexts() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintedTexts() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintedTexts(const PaintedTexts&) = delete;
    PaintedTexts& operator=(const PaintedTexts&) = delete;

    // As UTF-8, so that a failed comparison prints them readably.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const QString& text : texts_)
            out.push_back(text.toStdString());
        return out;
    }
    // Those of `expected` that were drawn in this order (others may come between): equal to
    // `expected` when all were.
    std::vector<std::string> inOrder(const std::vector<std::string>& expected) const {
        std::vector<std::string> found;
        qsizetype at = 0;
        for (const std::string& text : expected)
            if (const qsizetype i = texts_.indexOf(QString::fromStdString(text), at); i >= 0) {
                found.push_back(text);
                at = i + 1;
            }
        return found;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            record(object);
        return false;
    }

private:
    void record(QObject* object) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(object))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(object))
            text = button->text();
        else if (auto* picker = qobject_cast<QComboBox*>(object))
            text = picker->currentText();
        else if (auto* field = qobject_cast<QLineEdit*>(object))
            text = field->text().isEmpty() ? field->placeholderText() : field->text();
        else if (auto* elided = qobject_cast<MiddleElidedLabel*>(object))
            text = elided->text();
        if (!text.isEmpty())
            texts_ << text;
    }

    QStringList texts_;
};

} // namespace sorvek::test
