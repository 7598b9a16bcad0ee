#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace sorvek {

// What the application does when it starts after onboarding.
// Stored in the preferences by its raw value; allCases() is the order of the settings pickers.
class LaunchBehavior {
public:
    enum Value : uint8_t { overview, autoScan, lastLocation };

    constexpr LaunchBehavior(Value v = overview) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<LaunchBehavior, 3> allCases() {
        return {overview, autoScan, lastLocation};
    }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // Exact match, letter case included.
    static std::optional<LaunchBehavior> fromRawValue(const QString& raw);
    QString label() const;

private:
    Value value_;
};

} // namespace sorvek
