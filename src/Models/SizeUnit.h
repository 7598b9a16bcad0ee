#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace sorvek {

// The unit system of byte counts: decimal (GB) or binary (GiB).
// Stored in the preferences by its raw value; allCases() is the order of the settings pickers.
class SizeUnit {
public:
    enum Value : uint8_t { decimal, binary };

    constexpr SizeUnit(Value v = decimal) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<SizeUnit, 2> allCases() { return {decimal, binary}; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // Exact match, letter case included.
    static std::optional<SizeUnit> fromRawValue(const QString& raw);

private:
    Value value_;
};

} // namespace sorvek
