#pragma once

#include <QWidget>

namespace sorvek {

class ToneLabel;

// One counter of the scanning screen: a caption over a figure and its unit.
class StatCard : public QWidget {
    Q_OBJECT
public:
    StatCard(const QString& title, const QString& value, const QString& unit,
             QWidget* parent = nullptr);

    void setValue(const QString& value, const QString& unit);
    QString value() const;
    QString unit() const;
    bool showsUnit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ToneLabel* value_;
    ToneLabel* unit_;
};

} // namespace sorvek
