#pragma once

#include "Utilities/L10n.h"

#include <QLatin1String>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sorvek {

// The cases of a small enum with their stored raw value and their label's key, one row each, so
// that rawValue(), fromRawValue() and label() answer from the same row. Raw values are ASCII and
// match exactly, letter case included.
template <typename Value, std::size_t N> class RawValueTable {
public:
    struct Row {
        Value value;
        std::string_view raw;
        const char* labelKey = nullptr; // written as LKey("…"); looked up by label()
    };

    constexpr RawValueTable(const Row (&rows)[N]) : rows_(std::to_array(rows)) {}

    // Empty for a value without a row.
    constexpr std::string_view raw(Value v) const {
        const Row* row = find(v);
        return row ? row->raw : std::string_view();
    }
    QString rawText(Value v) const {
        std::string_view r = raw(v);
        return QString::fromLatin1(r.data(), qsizetype(r.size()));
    }

    constexpr std::optional<Value> fromRaw(std::string_view raw) const {
        for (const Row& row : rows_)
            if (row.raw == raw)
                return row.value;
        return std::nullopt;
    }
    std::optional<Value> fromRaw(const QString& raw) const {
        for (const Row& row : rows_)
            if (raw == QLatin1String(row.raw.data(), qsizetype(row.raw.size())))
                return row.value;
        return std::nullopt;
    }

    // The translated label; empty for a value without a row or a key.
    QString label(Value v) const {
        const Row* row = find(v);
        return row && row->labelKey ? L(row->labelKey) : QString();
    }

private:
    constexpr const Row* find(Value v) const {
        for (const Row& row : rows_)
            if (row.value == v)
                return &row;
        return nullptr;
    }

    std::array<Row, N> rows_;
};

} // namespace sorvek
