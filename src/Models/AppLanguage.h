#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace sorvek {

// The interface language setting. The three languages are named in themselves.
// Stored in the preferences by its raw value; allCases() is the order of the settings pickers.
class AppLanguage {
public:
    enum Value : uint8_t { system, zhHans, zhHant, en };

    constexpr AppLanguage(Value v = system) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<AppLanguage, 4> allCases() { return {system, zhHans, zhHant, en}; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // Exact match, letter case included.
    static std::optional<AppLanguage> fromRawValue(const QString& raw);
    QString label() const;

private:
    Value value_;
};

} // namespace sorvek
