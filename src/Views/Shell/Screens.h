#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace sorvek {

class PreviewPresenter;
class SorvekModel;

// Where the main window gets each screen: one function a screen, so that a screen family
// joins the window in one place.
namespace Screens {

QWidget* onboarding(std::function<void()> onFinish, QWidget* parent);
QWidget* scanning(SorvekModel& model, QWidget* parent);
QWidget* start(SorvekModel& model, QWidget* parent);
QWidget* result(SorvekModel& model, QWidget* parent);
QWidget* largest(SorvekModel& model, QWidget* parent);
QWidget* cleanup(SorvekModel& model, QWidget* parent);
QWidget* receipt(SorvekModel& model, QWidget* parent);
QWidget* settings(SorvekModel& model, QWidget* parent);

// The preview window the model drives.
std::shared_ptr<PreviewPresenter> previewPresenter();

} // namespace Screens

} // namespace sorvek
