/*
 * Builds the list of browsable volumes from the mount table. volumeMounts reduces the raw entries
 * to one per real volume, and fromMounts asks a VolumeProbe about each one and sorts the results.
 * bootVolume picks the "/" entry, and cachedBootVolume keeps that answer in a BootVolumeCache. A
 * MountWatcher installed on the application thread invalidates that cache. The file also
 * classifies file-system types as foreign, reads a path's type and device, and hashes a
 * VolumeInfo.
 */
#include "Models/VolumeInfo.h"

#include "Models/BootVolumeCache.h"
#include "Platform/MountTable.h"
#include "Platform/MountWatcher.h"
#include "Platform/OsRelease.h"
#include "Platform/StandardPath.h"
#include "Platform/SystemVolumeProbe.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/PostToMain.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <unordered_map>

namespace sorvek {

namespace {

// Lowercases ASCII letters only; other bytes are left as they are, so UTF-8 text stays intact.
std::string lowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// When there is no '/', rfind gives npos, npos + 1 wraps to 0, and the whole string comes back.
std::string lastComponent(const std::string& path) {
    std::string p = standardizedPath(path);
    if (p == "/")
        return p;
    return p.substr(p.rfind('/') + 1);
}

// The mounts that could be volumes, "/" first, then in table order. Hidden mounts (another
// mounted on the same point later), pseudo file systems and anything mounted inside one, and
// bind mounts of a part of a volume already taken are left out.
std::vector<const MountEntry*> volumeMounts(const std::vector<MountEntry>& mounts) {
    // Later entries overwrite earlier ones: mounts on /mnt at indexes 2 and 5 leave 5 as the
    // visible one.
    std::unordered_map<std::string_view, size_t> topmost; // mount point -> last entry on it
    std::vector<std::string_view> pseudoPoints;
    for (size_t i = 0; i < mounts.size(); ++i) {
        topmost[mounts[i].mountPoint] = i;
        if (MountTable::isPseudoFileSystem(mounts[i].fsType))
            pseudoPoints.push_back(mounts[i].mountPoint);
    }

    std::vector<const MountEntry*> visible;
    for (size_t i = 0; i < mounts.size(); ++i) {
        const MountEntry& m = mounts[i];
        if (topmost[m.mountPoint] != i || MountTable::isPseudoFileSystem(m.fsType))
            continue;
        // A mount below a pseudo mount point, such as one inside /proc, is dropped; a mount on the
        // pseudo point itself is decided by the topmost check.
        bool insidePseudo = std::any_of(pseudoPoints.begin(), pseudoPoints.end(), [&](auto p) {
            return p != m.mountPoint && MountTable::isAtOrBelow(m.mountPoint, p);
        });
        if (!insidePseudo)
            visible.push_back(&m);
    }
    // Moves "/" to the front and keeps the others' order, so "/" claims its device's roots before
    // any bind mount of them.
    std::stable_partition(visible.begin(), visible.end(),
                          [](const MountEntry* m) { return m->mountPoint == "/"; });

    // Roots of each file system taken so far, by device.
    std::map<std::tuple<unsigned, unsigned, std::string_view>, std::vector<std::string_view>> roots;
    std::vector<const MountEntry*> taken;
    for (const MountEntry* m : visible) {
        // Entries count as the same file system only when major, minor and type all match.
        auto& takenRoots = roots[{m->major, m->minor, m->fsType}];
        // With "/" taken at root "/", a later mount of the same device whose root is "/home" is a
        // bind and is skipped; "/" itself is never skipped.
        bool isBindOfTaken =
            m->mountPoint != "/" &&
            std::any_of(takenRoots.begin(), takenRoots.end(), [&](std::string_view root) {
                return MountTable::isAtOrBelow(m->root, root);
            });
        if (isBindOfTaken)
            continue;
        takenRoots.push_back(m->root);
        taken.push_back(m);
    }
    return taken;
}

bool installMountObserver(BootVolumeCache& cache) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Returns whether watching is set up. From another thread it posts the install and answers
    // true before that is known.
    auto install = [&cache, app] {
        // Parented to the application, which owns and outlives the watcher.
        auto* watcher = new MountWatcher(MountTable::defaultPath, app);
        if (!watcher->isWatching()) {
            delete watcher;
            return false;
        }
        // With the watcher as context, the connection ends when the watcher is destroyed.
        QObject::connect(watcher, &MountWatcher::mountsChanged, watcher,
                         [&cache] { cache.invalidate(); });
        return true;
    };
    // The watcher needs an event loop: it lives on the application's thread.
    if (QThread::currentThread() == app->thread())
        return install();
    postToMain([install] { install(); });
    return true;
}

} // namespace

QString VolumeInfo::systemName() {
    return OsRelease::prettyName().value_or(QStringLiteral("Linux"));
}

std::optional<VolumeInfo::ForeignKind> VolumeInfo::foreignKind(std::string_view fileSystemType) {
    // Lowercased first, so "NTFS" and "CIFS" match too.
    const std::string t = lowercased(fileSystemType);
    // ntfs-3g mounts through FUSE as a bare "fuseblk".
    if (t.find("ntfs") != std::string::npos || t == "fuseblk")
        return ForeignKind::windows;
    if (t == "smbfs" || t == "cifs" || t == "smb3")
        return ForeignKind::smb;
    if (t == "afpfs")
        return ForeignKind::afp;
    if (t == "nfs" || t == "nfs4")
        return ForeignKind::nfs;
    if (t == "webdav" || t == "davfs" || t == "fuse.davfs")
        return ForeignKind::webdav;
    if (t == "fuse.smbnetfs")
        return ForeignKind::smb;
    // The catch-all comes last, so "nfs4" is reported as nfs rather than as a generic network
    // volume.
    if (MountTable::isNetworkFileSystem(t))
        return ForeignKind::network;
    return std::nullopt;
}

std::optional<QString> VolumeInfo::foreignKindLabel() const {
    if (!fileSystemType)
        return std::nullopt;
    std::optional<ForeignKind> kind = foreignKind(*fileSystemType);
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case ForeignKind::windows:
        return L("Windows 分区");
    case ForeignKind::smb:
        return L("SMB 网络卷");
    case ForeignKind::afp:
        return L("AFP 网络卷");
    case ForeignKind::nfs:
        return L("NFS 网络卷");
    case ForeignKind::webdav:
        return L("WebDAV 卷");
    case ForeignKind::network:
        return L("网络卷");
    }
    return std::nullopt;
}

std::vector<VolumeInfo> VolumeInfo::fromMounts(const std::vector<MountEntry>& mounts,
                                               const VolumeProbe& probe) {
    std::vector<VolumeInfo> volumes;
    for (const MountEntry* m : volumeMounts(mounts)) {
        // A single file bound over another (containers do this) is no volume.
        if (!probe.isDirectory(m->mountPoint))
            continue;
        std::optional<VolumeProbe::Capacity> capacity = probe.capacity(m->mountPoint);
        // Skipping zero totals keeps totalBytes at 1 or more.
        if (!capacity || capacity->totalBytes < 1)
            continue;
        VolumeInfo v;
        v.id = standardizedPath(m->mountPoint);
        v.url = m->mountPoint;
        std::optional<std::string> label = probe.label(*m);
        // An empty label falls through to the other names.
        if (label && !label->empty())
            v.name = Formatting::displayName(*label);
        else if (v.id == "/")
            v.name = systemName();
        else
            v.name = Formatting::displayName(lastComponent(m->mountPoint));
        v.totalBytes = capacity->totalBytes;
        // Clamped: a total of 100 with 120 available gives 0, not -20.
        v.usedBytes = std::max<int64_t>(capacity->totalBytes - capacity->availableBytes, 0);
        // A probe that cannot tell is treated as internal.
        v.isInternal = probe.isInternal(*m).value_or(true);
        v.fileSystemType = m->fsType;
        v.deviceID = probe.deviceID(m->mountPoint);
        volumes.push_back(std::move(v));
    }
    // Internal volumes come first, then larger ones; the stable sort keeps mount order among
    // equals.
    std::stable_sort(volumes.begin(), volumes.end(), [](const VolumeInfo& a, const VolumeInfo& b) {
        if (a.isInternal != b.isInternal)
            return a.isInternal;
        return a.totalBytes > b.totalBytes;
    });
    return volumes;
}

std::vector<VolumeInfo> VolumeInfo::mounted() {
    return fromMounts(MountTable::read(), SystemVolumeProbe());
}

VolumeInfo::FileSystemInfo VolumeInfo::statfsInfo(const std::string& path,
                                                  const std::vector<MountEntry>& mounts) {
    FileSystemInfo info;
    // The type comes from the mount holding the resolved path, but the device comes from lstat of
    // the path itself, so a symlink reports its own device.
    if (std::optional<std::string> canonical = canonicalPath(path))
        if (const MountEntry* m = MountTable::containing(mounts, *canonical))
            info.fsType = m->fsType;
    struct stat st {};
    // When lstat fails, deviceID stays empty.
    if (::lstat(path.c_str(), &st) == 0)
        info.deviceID = uint64_t(st.st_dev);
    return info;
}

VolumeInfo::FileSystemInfo VolumeInfo::statfsInfo(const std::string& path) {
    return statfsInfo(path, MountTable::read());
}

std::optional<VolumeInfo> VolumeInfo::bootVolume(const std::vector<VolumeInfo>& volumes) {
    auto it = std::find_if(volumes.begin(), volumes.end(),
                           [](const VolumeInfo& v) { return v.id == "/"; });
    if (it == volumes.end())
        return std::nullopt;
    return *it;
}

std::optional<VolumeInfo> VolumeInfo::cachedBootVolume() {
    // A function-local static, built once on first use from the loader, the clock and the observer
    // installer.
    static BootVolumeCache cache([] { return bootVolume(mounted()); }, &BootVolumeCache::Clock::now,
                                 &installMountObserver);
    return cache.get();
}

} // namespace sorvek

size_t std::hash<sorvek::VolumeInfo>::operator()(const sorvek::VolumeInfo& v) const noexcept {
    size_t h = std::hash<std::string>{}(v.id);
    // Each field's hash is folded into h with shifts, so field order matters; absent optionals mix
    // in 0. All eight fields that operator== compares are covered, so equal values hash equally.
    auto mix = [&h](size_t value) { h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(qHash(v.name));
    mix(std::hash<std::string>{}(v.url));
    mix(std::hash<int64_t>{}(v.totalBytes));
    mix(std::hash<int64_t>{}(v.usedBytes));
    mix(std::hash<bool>{}(v.isInternal));
    mix(v.fileSystemType ? std::hash<std::string>{}(*v.fileSystemType) : 0);
    mix(v.deviceID ? std::hash<uint64_t>{}(*v.deviceID) : 0);
    return h;
}
