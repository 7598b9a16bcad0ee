/*
 * Builds property-list bytes with libplist for tests. makePlist turns typed entries into a
 * dictionary, and makePlistArray turns strings into an array. Both hand the tree to serialise,
 * which writes it as XML or binary and then frees it.
 */
#include "support/PlistFixture.h"

#include <plist/plist.h>

#include <cstdlib>

namespace sorvek::test {

namespace {

plist_t stringArray(const std::vector<std::string>& values) {
    plist_t array = plist_new_array();
    for (const auto& v : values)
        plist_array_append_item(array, plist_new_string(v.c_str()));
    return array;
}

std::string serialise(plist_t root, PlistFormat format) {
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::xml)
        plist_to_xml(root, &bytes, &length);
    else
        plist_to_bin(root, &bytes, &length);
    // A null buffer gives an empty string, and the explicit length keeps binary output whole even
    // where it holds zero bytes.
    std::string out(bytes ? bytes : "", length);
    std::free(bytes);
    // serialise owns root, so no caller may touch the tree after passing it in.
    plist_free(root);
    return out;
}

} // namespace

std::string makePlist(const std::vector<PlistEntry>& entries, PlistFormat format) {
    plist_t dict = plist_new_dict();
    for (const auto& entry : entries) {
        plist_t value = nullptr;
        if (auto* s = std::get_if<std::string>(&entry.value))
            value = plist_new_string(s->c_str());
        else if (auto* list = std::get_if<std::vector<std::string>>(&entry.value))
            value = stringArray(*list);
        else if (auto* n = std::get_if<int64_t>(&entry.value))
            value = plist_new_uint(uint64_t(*n));
        else
            value = plist_new_bool(std::get<bool>(entry.value) ? 1 : 0);
        // The dictionary takes the new value, and it is freed along with the dictionary.
        plist_dict_set_item(dict, entry.key.c_str(), value);
    }
    return serialise(dict, format);
}

std::string makePlistArray(const std::vector<std::string>& values, PlistFormat format) {
    return serialise(stringArray(values), format);
}

} // namespace sorvek::test
