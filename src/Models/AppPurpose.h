#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvek {

// What an application is for, as the result screen groups applications.
class AppPurpose {
public:
    enum Value : uint8_t { developerTools, creative, communication, browser, other };

    constexpr AppPurpose(Value v = other) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<AppPurpose, 5> allCases() {
        return {developerTools, creative, communication, browser, other};
    }

    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    static std::optional<AppPurpose> fromRawValue(std::string_view raw);
    QString label() const; // through L()

private:
    Value value_;
};

} // namespace sorvek
