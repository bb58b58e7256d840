// The two forms of a CSV table: the plain one that scripts read (commas, decimal
// points) and the one a German spreadsheet opens by double-click (semicolons,
// decimal commas).
#pragma once

#include <string>

namespace sim {

enum class CsvForm { Plain, German };

constexpr char CsvSeparator(CsvForm form) noexcept
{
    return form == CsvForm::German ? ';' : ',';
}

// A number written with a decimal point ("0.25", "8.4e-13") in the table's form.
inline std::string CsvNumber(std::string number, CsvForm form)
{
    if (form == CsvForm::German) {
        for (char& letter : number) {
            if (letter == '.') {
                letter = ',';
            }
        }
    }
    return number;
}

} // namespace sim
