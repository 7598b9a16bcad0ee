#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace sorvek {

// How often the start page reminds the user to scan again.
// Stored in the preferences by its raw value; allCases() is the order of the settings pickers.
class ScanFrequency {
public:
    enum Value : uint8_t { manual, daily, weekly, monthly };

    constexpr ScanFrequency(Value v = manual) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<ScanFrequency, 4> allCases() {
        return {manual, daily, weekly, monthly};
    }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // Exact match, letter case included.
    static std::optional<ScanFrequency> fromRawValue(const QString& raw);
    QString label() const;

private:
    Value value_;
};

} // namespace sorvek
