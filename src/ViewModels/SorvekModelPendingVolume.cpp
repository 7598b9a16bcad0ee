#include "ViewModels/SorvekModel.h"

// Stand-in until the volume information lands: what a folder that is not a volume's root
// gives. Delete this file when SorvekModelScan.cpp defines queryVolumeInfo.

namespace sorvek {

void SorvekModel::queryVolumeInfo(const std::string& path) {
    std::string_view p(path);
    while (p.size() > 1 && p.back() == '/')
        p.remove_suffix(1);
    size_t slash = p.rfind('/');
    std::string_view last = slash == std::string_view::npos ? p : p.substr(slash + 1);
    setIsVolumeScan(false);
    setVolumeName(QString::fromUtf8(last.data(), qsizetype(last.size())));
    setVolumeTotalBytes(0);
    setVolumeUsedBytes(0);
}

} // namespace sorvek
