#include "Models/FileManagerFallback.h"

#include "Platform/DesktopBridge.h"
#include "Platform/FileManager.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <QFile>

namespace sorvek {

void FileManagerFallback::tell(const std::string& path) {
    // The clipboard gets the path itself; the message shows it as every name is shown.
    DesktopBridge::current().copyAndAlert(
        QFile::decodeName(QByteArray::fromStdString(path)), L("没能打开文件管理器"),
        Lf("已把路径 %@ 复制到剪贴板，可粘贴到文件管理器的地址栏或终端里打开。",
           {Formatting::displayName(path)}),
        L("好"));
}

void FileManagerFallback::reveal(const std::string& path) {
    FileManager::reveal(path, [path] { tell(path); });
}

void FileManagerFallback::showFolder(const std::string& folder) {
    FileManager::showFolder(folder, [folder] { tell(folder); });
}

void FileManagerFallback::showTrash(const std::string& files) {
    FileManager::showTrash(files, [files] { tell(files); });
}

} // namespace sorvek
