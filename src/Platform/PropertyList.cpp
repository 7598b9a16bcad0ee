/*
 * Wraps a libplist tree for read-only lookups. readFile reads the bytes through StateFile under a
 * size cap and hands them to parse. parse lets libplist detect XML or binary and keeps the root in
 * a shared pointer whose deleter frees the whole tree, so copies of a PropertyList share one tree.
 * Lookups go through item(), which yields a node only when the root is a dictionary.
 */
#include "Platform/PropertyList.h"

#include "Utilities/StateFile.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace sorvek {

namespace {

// libplist hands back a heap copy of the text, which is freed once it has been copied into the
// std::string.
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
    // maxBytes is clamped to INT64_MAX so that the conversion to a signed size cannot wrap.
    auto bytes = StateFile::read(path, int64_t(std::min<uint64_t>(maxBytes, INT64_MAX)));
    if (!bytes)
        return std::nullopt;
    return parse(std::string_view(bytes->constData(), size_t(bytes->size())));
}

std::optional<PropertyList> PropertyList::parse(std::string_view bytes) {
    // Empty input, and input too long for libplist's 32-bit length, are refused before parsing.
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

// A single non-text element makes the whole answer nothing rather than a shorter list; an empty
// array gives an empty list.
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
