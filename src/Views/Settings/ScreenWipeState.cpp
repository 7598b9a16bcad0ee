/*
 * Holds the values the cover windows draw; each setter stores and signals only on a real change.
 */
#include "Views/Settings/ScreenWipeState.h"

namespace sorvek {

void ScreenWipeState::setProgress(double value) {
    if (progress_ == value)
        return;
    progress_ = value;
    emit progressChanged();
}

void ScreenWipeState::setActivity(int value) {
    if (activity_ == value)
        return;
    activity_ = value;
    emit activityChanged();
}

} // namespace sorvek
