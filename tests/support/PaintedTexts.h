#pragma once

#include "Views/Largest/MiddleElidedLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

namespace sorvek::test {

// While alive, records the texts of the labels, buttons, pickers and fields that are drawn, in the
// order they are drawn: what a render shows, not what hidden widgets hold. Given the classes of
// a screen's regions, it also records where each text was drawn: the region whose area in the
// window holds the middle of the widget that drew it (a panel over another region shares it).
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QStringList regionClasses = {})
        : regionClasses_(std::move(regionClasses)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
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
    // With a region (one of the classes given), only the texts drawn in it count.
    std::vector<std::string> inOrder(const std::vector<std::string>& expected,
                                     const QString& region = {}) const {
        std::vector<std::string> found;
        qsizetype at = 0;
        for (const std::string& text : expected) {
            const QString wanted = QString::fromStdString(text);
            for (qsizetype i = at; i < texts_.size(); ++i)
                if (texts_[i] == wanted && (region.isEmpty() || regions_[i] == region)) {
                    found.push_back(text);
                    at = i + 1;
                    break;
                }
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
        if (text.isEmpty())
            return;
        texts_ << text;
        regions_ << regionOf(static_cast<QWidget*>(object));
    }

    QString regionOf(const QWidget* widget) const {
        const QWidget* window = widget->window();
        const QPoint middle = widget->mapTo(window, widget->rect().center());
        for (const QString& name : regionClasses_)
            for (const QWidget* region : window->findChildren<QWidget*>())
                if (region->inherits(name.toLatin1().constData()) && region->isVisibleTo(window) &&
                    QRect(region->mapTo(window, QPoint()), region->size()).contains(middle))
                    return name;
        return {};
    }

    QStringList regionClasses_;
    QStringList texts_;
    QStringList regions_; // beside texts_: where each was drawn, empty where no region holds it
};

} // namespace sorvek::test
