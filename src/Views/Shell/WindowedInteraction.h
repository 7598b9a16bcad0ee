#pragma once

#include "ViewModels/ModelInteraction.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace sorvek {

// The model's questions and desktop requests as the windowed application answers them:
// alerts over the main window, the folder chooser, the file manager.
class WindowedInteraction : public ModelInteraction {
public:
    // `window` gives the window alerts and choosers belong to (may answer none).
    explicit WindowedInteraction(std::function<QWidget*()> window = {});

    int runAlert(const ModelAlert& alert) override;
    void beep() override;
    std::optional<std::string> chooseFolder(const QString& prompt, const QString& message) override;
    void revealInFileManager(const std::string& path) override;
    void openFolder(const std::string& path) override;
    bool openUrl(const QUrl& url) override;
    // By the file manager or the desktop's handler, each asked whether it opened it (a launcher
    // that started says nothing of that), else the alert that copies the folder's path (a
    // notification where the handler failed only after the wait's bound).
    void showTrash(const std::string& files) override;

private:
    QWidget* window() const;
    std::function<QWidget*()> window_;
};

} // namespace sorvek
