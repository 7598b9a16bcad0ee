#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

// A parsed property list (XML or binary), read-only. Only what callers need is exposed: the
// top-level dictionary's text values and lists of texts.
class PropertyList {
public:
    // Bundle and launchd property lists are small; anything larger is not read at all.
    static constexpr size_t kDefaultMaxBytes = 4 * 1024 * 1024;

    // A regular file of at most maxBytes, parsed; nothing on any failure.
    static std::optional<PropertyList> readFile(const std::string& path,
                                                size_t maxBytes = kDefaultMaxBytes);
    static std::optional<PropertyList> parse(std::string_view bytes);

    bool isDictionary() const;
    // The top-level dictionary's value for key when it is text.
    std::optional<std::string> string(std::string_view key) const;
    // The top-level dictionary's value for key when it is a list holding only texts.
    std::optional<std::vector<std::string>> strings(std::string_view key) const;

private:
    explicit PropertyList(std::shared_ptr<void> root) : root_(std::move(root)) {}
    void* item(std::string_view key) const;
    std::shared_ptr<void> root_;
};

} // namespace sorvek
