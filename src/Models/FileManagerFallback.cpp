#include "Models/FileManagerFallback.h"

#include "Platform/DesktopBridge.h"
#include "Platform/FileManager.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <QFile>

namespace sorvek {

namespace {

// The alert, or the notification where the failure came after the user went on.
FileManager::Failed tellingOf(const std::string& path) {
    return [path](FileManager::When when) {
        if (when == FileManager::When::withinBound)
            FileManagerFallback::tell(path);
        else
            FileManagerFallback::tellLate(path);
    };
}

QString pathMessage(const std::string& path) {
    return Lf("已把路径 %@ 复制到剪贴板，可粘贴到文件管理器的地址栏或终端里打开。",
              {Formatting::displayName(path)});
}

} // namespace

void FileManagerFallback::tell(const std::string& path) {
    // The clipboard gets the path itself; the message shows it as every name is shown.
    DesktopBridge::current().copyAndAlert(QFile::decodeName(QByteArray::fromStdString(path)),
                                          L("没能打开文件管理器"), pathMessage(path), L("好"));
}

void FileManagerFallback::tellLate(const std::string& path) {
    // The user went on meanwhile and may have copied something of their own: the clipboard is
    // left alone, and the notification names the place.
    DesktopBridge::current().notify(L("没能打开文件管理器"), Formatting::displayName(path));
}

void FileManagerFallback::reveal(const std::string& path) {
    FileManager::reveal(path, tellingOf(path));
}

void FileManagerFallback::showFolder(const std::string& folder) {
    FileManager::showFolder(folder, tellingOf(folder));
}

void FileManagerFallback::showTrash(const std::string& files) {
    FileManager::showTrash(files, tellingOf(files));
}

} // namespace sorvek
