#include "Platform/EntrySize.h"

#include "Platform/DescriptorWalk.h"
#include "Platform/DirectoryListing.h"
#include "Platform/FileIdentity.h"
#include "Platform/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace sorvek {

namespace {

// Adds the files of each folder it walks and walks on past what it cannot enter.
class Measuring : public DescriptorWalk::Visitor {
public:
    explicit Measuring(const FileIdentity& top) : top_(top) {}

    bool list(int fd, std::vector<DescriptorWalk::Subfolder>& subfolders) override {
        DirectoryListing::forEachEntry(fd, [&](const struct dirent64& entry) {
            auto id = FileIdentity::of(fd, entry.d_name);
            if (!id || id->isSymlink())
                return true;
            if (!id->isDirectory())
                add(*id);
            else if (id->device == top_.device && id->sameMount(top_))
                subfolders.push_back({entry.d_name, id->inode});
            return true;
        });
        return true;
    }

    bool skip(const DescriptorWalk::Subfolder&, int) override { return true; }

    // A file with several links gives its blocks back only once every link is gone: it counts
    // when the last of its links has been seen here.
    void add(const FileIdentity& file) {
        if (file.linkCount > 1 && ++linksSeen_[file.inode] < file.linkCount)
            return;
        bytes += file.allocatedSize.value_or(0);
    }

    int64_t bytes = 0;

private:
    FileIdentity top_;
    std::unordered_map<uint64_t, uint64_t> linksSeen_;
};

} // namespace

int64_t EntrySize::allocatedBytes(int parentFd, const std::string& name) {
    auto entry = FileIdentity::of(parentFd, name.c_str());
    return entry ? allocatedBytes(parentFd, name, *entry) : 0;
}

int64_t EntrySize::allocatedBytes(int parentFd, const std::string& name,
                                  const FileIdentity& entry) {
    if (entry.isSymlink())
        return 0;
    Measuring measuring(entry);
    if (!entry.isDirectory()) {
        measuring.add(entry);
        return measuring.bytes;
    }
    UniqueFd folder(
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    auto opened = folder ? FileIdentity::ofDescriptor(folder.get()) : std::nullopt;
    // A mount on the entry shows another folder: nothing of the entry's own is there to see.
    if (!opened || !opened->sameObject(entry) || !opened->sameMount(entry))
        return 0;
    // A walk that stops half way (a folder moved meanwhile) counts what it saw.
    DescriptorWalk::walk(folder.get(), *opened, measuring);
    return measuring.bytes;
}

} // namespace sorvek
