#pragma once

class QFileDialog;

namespace sorvek {

// Qt's folder chooser as the program shows it: folders only, their kind and modification date
// in the program's words. Qt writes the date in the system locale's short format, which Qt 6.4
// cannot always write (a zh_TW time reads "B6:45"), and its catalogues leave the kind "Folder"
// in English.
namespace FolderChooser {
void prepare(QFileDialog& dialog);
} // namespace FolderChooser

} // namespace sorvek
