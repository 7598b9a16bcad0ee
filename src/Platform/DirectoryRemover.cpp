#include "Platform/DirectoryRemover.h"

#include "Platform/DescriptorWalk.h"
#include "Platform/DirectoryListing.h"
#include "Platform/TrashDirectory.h"
#include "Platform/UniqueFd.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvek {

namespace {

using Subfolder = DescriptorWalk::Subfolder;

// Read on every removal, from pool threads too, until the very end: never destroyed.
std::function<void(int, const std::string&)>& afterSetAside() {
    static auto* hook = new std::function<void(int, const std::string&)>();
    return *hook;
}

bool fail(int* error, int value) {
    if (error)
        *error = value;
    return false;
}

// A name nobody else knows, so nothing can be swapped in under it.
std::string asideName(std::string_view prefix) {
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != ssize_t(sizeof bits)) {
        static std::atomic<uint64_t> counter{0};
        bits = uint64_t(::getpid()) << 32 ^ ++counter ^ uint64_t(::time(nullptr));
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return std::string(prefix) + text;
}

// Never a rename that could replace a name, also where the file system lacks the flag for it.
int renameNoReplace(int fd, const char* from, const char* to) {
    return TrashDirectory::renameNoReplace(fd, from, fd, to);
}

bool onMount(const FileIdentity& id, uint64_t device, std::optional<uint64_t> mountID) {
    if (id.device != device)
        return false;
    return !mountID || !id.mountID || *id.mountID == *mountID;
}

// Empties each folder it walks: the folder is read whole once (removing while reading could
// skip entries), what is not a folder goes at once, an emptied subfolder on the way back.
class Emptying : public DescriptorWalk::Visitor {
public:
    Emptying(const FileIdentity& top, int* error, int64_t* removedBytes)
        : device_(top.device), mountID_(top.mountID), error_(error), removedBytes_(removedBytes) {}

    bool list(int fd, std::vector<Subfolder>& subfolders) override {
        std::vector<Subfolder> files;
        int unreadable = 0;
        const bool listed = DirectoryListing::forEachEntry(fd, [&](const struct dirent64& entry) {
            Subfolder one{entry.d_name, entry.d_ino};
            bool isFolder = entry.d_type == DT_DIR;
            if (entry.d_type == DT_UNKNOWN || one.inode == 0) {
                int err = 0;
                auto id = FileIdentity::of(fd, entry.d_name, &err);
                if (!id) {
                    unreadable = err == ENOENT ? EBUSY : err;
                    return false;
                }
                one.inode = id->inode;
                isFolder = id->isDirectory();
            }
            (isFolder ? subfolders : files).push_back(std::move(one));
            return true;
        });
        if (!listed)
            return fail(error_, unreadable ? unreadable : errno);
        for (const Subfolder& file : files)
            if (!DirectoryRemover::removeEntry(fd, file.name, file.inode, device_, mountID_, false,
                                               -1, error_, removedBytes_))
                return false;
        return true;
    }

    bool leave(int parentFd, const Subfolder& folder, const FileIdentity& id, int fd) override {
        return DirectoryRemover::removeEntry(parentFd, folder.name, id.inode, device_, mountID_,
                                             true, fd, error_, removedBytes_);
    }

private:
    uint64_t device_;
    std::optional<uint64_t> mountID_;
    int* error_;
    int64_t* removedBytes_;
};

} // namespace

bool DirectoryRemover::removeEntry(int parentFd, const std::string& name, uint64_t inode,
                                   uint64_t device, std::optional<uint64_t> mountID,
                                   bool isDirectory, int heldFd, int* error, int64_t* removedBytes,
                                   std::string* strandedAs) {
    int setAsideError = 0;
    auto setAsideAs = setAside(parentFd, name, ".sorvek-removing-", &setAsideError);
    if (!setAsideAs)
        // Gone from under its listed name: moved away, so not ours to call deleted.
        return fail(error, setAsideError == ENOENT ? EBUSY : setAsideError);
    const std::string aside = std::move(*setAsideAs);
    auto putBack = [&] {
        if (renameNoReplace(parentFd, aside.c_str(), name.c_str()) != 0 && strandedAs)
            *strandedAs = aside;
    };
    auto id = FileIdentity::of(parentFd, aside.c_str());
    if (!id || id->inode != inode || id->isDirectory() != isDirectory) {
        putBack();
        return fail(error, EBUSY);
    }
    if (!onMount(*id, device, mountID)) {
        putBack();
        return fail(error, EXDEV);
    }
    if (::unlinkat(parentFd, aside.c_str(), isDirectory ? AT_REMOVEDIR : 0) != 0) {
        int err = errno;
        putBack();
        // Something arrived in the folder after it was listed: it stays, and so does the folder.
        return fail(error, err == ENOTEMPTY || err == EEXIST ? EBUSY : err);
    }
    // The last link of a file gives its blocks back.
    if (removedBytes && !isDirectory && id->linkCount <= 1)
        *removedBytes += id->allocatedSize.value_or(0);
    // The folder removed must be the one held open: a removed folder has no links left.
    if (heldFd >= 0) {
        auto after = FileIdentity::ofDescriptor(heldFd);
        if (after && after->linkCount != 0)
            return fail(error, EBUSY);
    }
    return true;
}

void DirectoryRemover::setAfterSetAsideForTesting(
    std::function<void(int, const std::string&)> hook) {
    afterSetAside() = std::move(hook);
}

std::optional<std::string>
DirectoryRemover::setAside(int parentFd, const std::string& name, std::string_view prefix,
                           int* error, const std::function<int(const std::string&)>& reserve,
                           const std::function<void(const std::string&)>& release) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string candidate = asideName(prefix);
        if (reserve) {
            if (int refused = reserve(candidate); refused == EEXIST)
                continue;
            else if (refused != 0) {
                fail(error, refused);
                return std::nullopt;
            }
        }
        if (renameNoReplace(parentFd, name.c_str(), candidate.c_str()) == 0) {
            if (afterSetAside())
                afterSetAside()(parentFd, candidate);
            return candidate;
        }
        const int err = errno;
        if (release)
            release(candidate);
        if (err != EEXIST) {
            fail(error, err);
            return std::nullopt;
        }
    }
    fail(error, EEXIST);
    return std::nullopt;
}

bool DirectoryRemover::removeContents(int folderFd, const FileIdentity& folder, int* error,
                                      int64_t* removedBytes) {
    auto top = FileIdentity::ofDescriptor(folderFd);
    if (!top)
        return fail(error, EBUSY);
    Emptying emptying(*top, error, removedBytes);
    int walkError = 0;
    if (DescriptorWalk::walk(folderFd, folder, emptying, &walkError))
        return true;
    if (walkError != 0)
        fail(error, walkError);
    return false;
}

} // namespace sorvek
