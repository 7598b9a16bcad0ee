#pragma once

#include <QWidget>

namespace sorvek {

// The onboarding's welcome mark: a 96 px accent disc with the pie symbol in white.
class WelcomeBadge : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeBadge(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvek
