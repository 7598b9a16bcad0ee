#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace sorvek {

class SorvekModel;
class QuickCard;

// The start page's grid of standard places (the boot volume left out: the volume button
// offers it); a click scans the place.
class QuickAccessSection : public QWidget {
    Q_OBJECT
public:
    explicit QuickAccessSection(SorvekModel& model, QWidget* parent = nullptr);

    std::vector<QuickCard*> cards() const;

private:
    void rebuild();

    SorvekModel& model_;
    QGridLayout* grid_;
};

} // namespace sorvek
