#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sorvek::test {

enum class PlistFormat { xml, binary };

// One top-level entry of a property-list dictionary.
struct PlistEntry {
    std::string key;
    std::variant<std::string, std::vector<std::string>, int64_t, bool> value;
};

// The bytes of a dictionary property list.
std::string makePlist(const std::vector<PlistEntry>& entries, PlistFormat format);
// The bytes of a property list whose top level is a list of texts.
std::string makePlistArray(const std::vector<std::string>& values, PlistFormat format);

} // namespace sorvek::test
