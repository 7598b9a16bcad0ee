#pragma once

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

namespace sorvek::test {

// While alive, every text is its Simplified Chinese source text whatever the machine's
// language, so tests can compare texts with their keys; dates and byte counts are Chinese too.
class SourceLanguage {
public:
    SourceLanguage() {
        L10nOverride::showKeys();
        Formatting::syncLocale(QStringLiteral("x-source"));
    }
    ~SourceLanguage() {
        L10nOverride::followSystem();
        Formatting::syncLocale(std::nullopt);
    }
    SourceLanguage(const SourceLanguage&) = delete;
    SourceLanguage& operator=(const SourceLanguage&) = delete;
};

} // namespace sorvek::test
