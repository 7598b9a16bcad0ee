#pragma once

#include <QWidget>

class QLabel;

namespace sorvek {

class ElidedLabel;
class SorvekModel;

// The main window's footer: a hint on the start page; the scan's name and size with the
// focused folder's path on a result; nothing while scanning or after an empty scan.
class StatusBar : public QWidget {
public:
    explicit StatusBar(SorvekModel& model, QWidget* parent = nullptr);

    // What the bar shows, for tests: the texts left to right, the path last.
    QStringList shownTexts() const;
    // The focused folder's path as shown (home as "~"); empty at the root or without focus.
    QString focusPath() const;
    // Reads the model again (and the size unit).
    void refresh();

protected:
    bool event(QEvent* e) override;

private:
    SorvekModel& model_;
    QLabel* hint_ = nullptr;
    QLabel* icon_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* size_ = nullptr;
    ElidedLabel* path_ = nullptr;
};

} // namespace sorvek
