#pragma once

#include "Models/FileNode.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvek {

struct CategoryAmount;

// The eight storage categories every byte is put into, with the rules that assign them.
// A value type: StorageCategory::apps, and the rules as static members.
class StorageCategory {
public:
    enum Value : uint8_t { apps, photos, videos, system, documents, developer, archives, other };

    constexpr StorageCategory(Value v = other) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<StorageCategory, 8> allCases() {
        return {apps, photos, videos, system, documents, developer, archives, other};
    }
    static constexpr size_t count = 8;
    constexpr size_t index() const { return size_t(value_); }

    std::string_view rawValue() const;
    static std::optional<StorageCategory> fromRawValue(std::string_view raw);
    QString label() const; // through L()
    RgbColor color() const;
    RgbColor deep() const;

    // What a folder's contents inherit, at most: the enclosing folder's context.
    struct FileContext {
        bool inApplications = false;
        bool inDeveloperPath = false;
        bool inSystemPath = false;
        static FileContext make(std::string_view folderPath);
        StorageCategory category(const FileNode& node) const;
    };

    static std::optional<StorageCategory> terminalBucket(std::string_view packageExtension);
    static std::optional<StorageCategory> location(std::string_view directoryPath);
    static bool isDeveloperDirName(std::string_view name);
    // Rule by name under an inherited folder category (the scanner's running totals).
    static StorageCategory fileCategory(std::string_view name,
                                        std::optional<StorageCategory> location);
    // Rule by a file's own full path.
    static StorageCategory classifyFile(const FileNode& file);
    static StorageCategory category(const FileNode& node);
    // Totals of a subtree, largest first, no zero entries; equal totals in category order.
    static std::vector<CategoryAmount> breakdown(const FileNode& root);

private:
    Value value_;
};

struct CategoryAmount {
    StorageCategory category;
    int64_t bytes = 0;
    std::string_view id() const { return category.rawValue(); }
    bool operator==(const CategoryAmount&) const = default;
};

} // namespace sorvek
