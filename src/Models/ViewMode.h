#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvek {

// The tab of the result screen.
class ViewMode {
public:
    enum Value : uint8_t { dashboard, largest, cleanup };

    constexpr ViewMode(Value v = dashboard) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<ViewMode, 3> allCases() { return {dashboard, largest, cleanup}; }

    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // Exact, case-sensitive match of a raw value.
    static std::optional<ViewMode> fromRawValue(std::string_view raw);
    QString label() const; // through L()

private:
    Value value_;
};

} // namespace sorvek
