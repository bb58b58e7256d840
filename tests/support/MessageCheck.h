// Checks TextToInteger against the oracle, including the exact text of the
// conversion error: the input must appear in the message unchanged.
#pragma once

#include "Exceptions.h"
#include "IntegerOracle.h"
#include "TextToInteger.h"

#include <QString>

#include <string>
#include <string_view>

namespace oracle {

inline QString ExpectedConvertMessage(const QString& text)
{
    return QStringLiteral("'") + text + QStringLiteral("' ist kein gültiger Integerwert");
}

// Empty when TextToInteger behaves as the oracle says, else what went wrong.
inline std::string CheckTextToInteger(std::u16string_view units)
{
    // Every code unit as given: QString::fromUtf16 would drop a leading byte order mark.
    const QString text(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
    const auto expected = ParseIntegerOracle(units);
    try {
        const std::int32_t value = TextToInteger(text);
        if (!expected) {
            return "TextToInteger accepted a reject with " + std::to_string(value);
        }
        if (value != *expected) {
            return "TextToInteger gave " + std::to_string(value) + " for " + std::to_string(*expected);
        }
    } catch (const EConvertError& error) {
        if (expected) {
            return "TextToInteger rejected a valid text worth " + std::to_string(*expected);
        }
        if (error.Message() != ExpectedConvertMessage(text)) {
            return "wrong message: " + error.Message().toStdString();
        }
    }
    return {};
}

} // namespace oracle
