#include "Platform/PropertyList.h"

#include <plist/plist.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

std::optional<std::string> textOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(node, &value);
    if (!value)
        return std::nullopt;
    std::string out(value);
    std::free(value);
    return out;
}

} // namespace

std::optional<PropertyList> PropertyList::readFile(const std::string& path, size_t maxBytes) {
    // Non-blocking open so a FIFO planted under a plist's name cannot stall the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    return parse(bytes);
}

std::optional<PropertyList> PropertyList::parse(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    return PropertyList(std::shared_ptr<void>(root, [](void* p) { plist_free(plist_t(p)); }));
}

bool PropertyList::isDictionary() const {
    return root_ && plist_get_node_type(plist_t(root_.get())) == PLIST_DICT;
}

void* PropertyList::item(std::string_view key) const {
    if (!isDictionary())
        return nullptr;
    return plist_dict_get_item(plist_t(root_.get()), std::string(key).c_str());
}

std::optional<std::string> PropertyList::string(std::string_view key) const {
    return textOf(plist_t(item(key)));
}

std::optional<std::vector<std::string>> PropertyList::strings(std::string_view key) const {
    plist_t list = plist_t(item(key));
    if (!list || plist_get_node_type(list) != PLIST_ARRAY)
        return std::nullopt;
    std::vector<std::string> out;
    uint32_t count = plist_array_get_size(list);
    for (uint32_t i = 0; i < count; ++i) {
        auto text = textOf(plist_array_get_item(list, i));
        if (!text)
            return std::nullopt;
        out.push_back(std::move(*text));
    }
    return out;
}

} // namespace sorvek
