#pragma once

class QFileDialog;

namespace sorvek {

// Qt's folder chooser as the program shows it: folders only, their kind and modification date
// in the program's words. Qt writes the date in the system locale's short format, which Qt 6.4
// cannot always write (a zh_TW time reads "B6:45"), and its catalogues leave the kind "Folder"
// in English.
namespace FolderChooser {
void prepare(QFileDialog& dialog);

// How long a closed chooser's settings may wait for Qt's lock on them.
constexpr int kSettingsLockPatienceMs = 1000;

// Shows the chooser until it is answered (QDialog::exec), counted as open meanwhile.
int exec(QFileDialog& dialog);

// Lets a closed chooser (made with new) go. Going, it writes Qt's own settings file
// (QtProject.conf) under a lock file that Qt waits for without end: one another program holds,
// or a stale one that a full disk keeps Qt from clearing, would hold the main thread for good.
// So the lock is tried first off the main thread, for at most kSettingsLockPatienceMs, and the
// closed choosers go once it could be had and no chooser is open, each after one more try of the
// lock on the main thread, without waiting, just before it goes; until then they stay hidden,
// watching nothing (for the rest of the process where the lock never comes free, their settings
// unsaved). A held lock is tried again a few times at growing pauses, then at the program's
// next activation or chooser closed. Its file system model, whose reading a disk that no longer
// answers can hold, goes apart, off the main thread, once that reading ends.
void dismiss(QFileDialog* dialog);

// Tests: how many looks at a held lock come before the wait for the next activation (0: the
// program's own count).
void setLockLooksForTesting(int looks);
} // namespace FolderChooser

} // namespace sorvek
