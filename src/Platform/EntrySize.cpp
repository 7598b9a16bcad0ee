#include "Platform/EntrySize.h"

#include "Platform/DescriptorWalk.h"
#include "Platform/DirectoryListing.h"
#include "Platform/FileIdentity.h"
#include "Platform/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace sorvek {

namespace {

// Adds the files of each folder it walks and walks on past what it cannot enter.
class Measuring : public DescriptorWalk::Visitor {
public:
    explicit Measuring(const FileIdentity& top) : top_(top) {}

    // The next entry walked, measured with those before it.
    void startAt(const FileIdentity& top) { top_ = top; }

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
        if (file.linkCount > 1 && ++linksSeen_[{file.device, file.inode}] < file.linkCount)
            return;
        bytes += file.allocatedSize.value_or(0);
    }

    // The entry `name` of `parentFd`, read as `entry`, with what was measured before.
    void measure(int parentFd, const std::string& name, const FileIdentity& entry) {
        if (entry.isSymlink())
            return;
        startAt(entry);
        if (!entry.isDirectory()) {
            add(entry);
            return;
        }
        UniqueFd folder(
            ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        auto opened = folder ? FileIdentity::ofDescriptor(folder.get()) : std::nullopt;
        // A mount on the entry shows another folder: nothing of the entry's own is there to see.
        if (!opened || !opened->sameObject(entry) || !opened->sameMount(entry))
            return;
        // A walk that stops half way (a folder moved meanwhile) counts what it saw.
        DescriptorWalk::walk(folder.get(), *opened, *this);
    }

    int64_t bytes = 0;

private:
    struct Key {
        uint64_t device, inode;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>{}(k.inode * 31 + k.device);
        }
    };
    FileIdentity top_;
    std::unordered_map<Key, uint64_t, KeyHash> linksSeen_;
};

} // namespace

int64_t EntrySize::allocatedBytes(int parentFd, const std::string& name) {
    auto entry = FileIdentity::of(parentFd, name.c_str());
    return entry ? allocatedBytes(parentFd, name, *entry) : 0;
}

int64_t EntrySize::allocatedBytes(int parentFd, const std::string& name,
                                  const FileIdentity& entry) {
    Measuring measuring(entry);
    measuring.measure(parentFd, name, entry);
    return measuring.bytes;
}

int64_t EntrySize::allocatedBytesTogether(const std::vector<std::string>& paths) {
    std::optional<Measuring> measuring;
    for (const std::string& path : paths) {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash + 1 == path.size())
            continue;
        const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
        const std::string name = path.substr(slash + 1);
        UniqueFd folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        auto entry = folder ? FileIdentity::of(folder.get(), name.c_str()) : std::nullopt;
        if (!entry)
            continue;
        if (!measuring)
            measuring.emplace(*entry);
        measuring->measure(folder.get(), name, *entry);
    }
    return measuring ? measuring->bytes : 0;
}

} // namespace sorvek
