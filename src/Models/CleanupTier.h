#pragma once

#include <QString>

#include <cstdint>

namespace sorvek {

// How much a cleanup suggestion can be trusted: safe ones are preselected and listed first.
class CleanupTier {
public:
    enum Value : uint8_t { safe, review };

    constexpr CleanupTier(Value v = safe) : value_(v) {}
    constexpr operator Value() const { return value_; }

    QString title() const; // section title, through L()
    QString note() const;  // section note, through L()

private:
    Value value_;
};

} // namespace sorvek
