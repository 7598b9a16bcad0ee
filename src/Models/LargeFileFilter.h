#pragma once

#include "Models/StorageCategory.h"
#include "Utilities/Date.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace sorvek {

// The filter of the largest-files list: a storage category, a minimum size and a minimum
// time without modification. The unset filter admits every file.
struct LargeFileFilter {
    class MinimumSize {
    public:
        enum Value : int64_t {
            any = 0,
            mb100 = 100'000'000,
            gb1 = 1'000'000'000,
            gb10 = 10'000'000'000
        };

        constexpr MinimumSize(Value v = any) : value_(v) {}
        constexpr operator Value() const { return value_; }
        static constexpr std::array<MinimumSize, 4> allCases() { return {any, mb100, gb1, gb10}; }
        static std::optional<MinimumSize> fromRawValue(int64_t bytes);
        constexpr int64_t rawValue() const { return value_; }
        constexpr int64_t id() const { return value_; }
        // Follows the size-unit preference; the thresholds are always decimal bytes.
        QString label() const;

    private:
        Value value_;
    };

    class Modified {
    public:
        enum Value : int64_t { any = 0, month = 30, quarter = 90, year = 365 };

        constexpr Modified(Value v = any) : value_(v) {}
        constexpr operator Value() const { return value_; }
        static constexpr std::array<Modified, 4> allCases() { return {any, month, quarter, year}; }
        static std::optional<Modified> fromRawValue(int64_t days);
        constexpr int64_t rawValue() const { return value_; }
        constexpr int64_t id() const { return value_; }
        QString label() const;

    private:
        Value value_;
    };

    std::optional<StorageCategory> category;
    MinimumSize minimumSize;
    Modified modified;

    bool isActive() const { return *this != LargeFileFilter{}; }
    bool operator==(const LargeFileFilter& other) const {
        return category == other.category &&
               minimumSize.rawValue() == other.minimumSize.rawValue() &&
               modified.rawValue() == other.modified.rawValue();
    }

    // Whether a file passes: at least the minimum size; with an age set, a modification date
    // no later than now minus the days (a file without one never passes); with a category
    // set, that category. `categoryOf` is asked only when a category is set.
    bool admits(int64_t size, std::optional<Date> modificationDate,
                const std::function<StorageCategory()>& categoryOf, Date now) const;
};

} // namespace sorvek
