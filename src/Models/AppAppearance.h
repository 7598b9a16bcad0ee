#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace sorvek {

// Light or dark windows, or whatever the system uses.
// Stored in the preferences by its raw value; allCases() is the order of the settings pickers.
class AppAppearance {
public:
    enum Value : uint8_t { system, light, dark };

    constexpr AppAppearance(Value v = system) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<AppAppearance, 3> allCases() { return {system, light, dark}; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // Exact match, letter case included.
    static std::optional<AppAppearance> fromRawValue(const QString& raw);
    QString label() const;

private:
    Value value_;
};

} // namespace sorvek
