/*
 * Splits ten coefficient texts into operator and operand; the ShortString overload copies its
 * texts and defers to the span version.
 */
#include "workbook/coefficients.h"

#include "platform/runtime/convert.h"

TCoefficientTable CoefficientTable;

void BuildCoefficientTable(TCoefficientTable& table, std::span<const std::string, 10> texts) {
    for (int k = 1; k <= 10; ++k) {
        const std::string& text = texts[k - 1];
        // An empty text is passed on as an empty operand, which raises the conversion error;
        // substr(1) on it would throw std::out_of_range instead. A throw here leaves both fields
        // of entry k unchanged.
        table[k].Value = StrToFloat(text.empty() ? std::string() : text.substr(1));
        table[k].Op = text.empty() ? '\0' : text[0];
    }
}

void BuildCoefficientTable(TCoefficientTable& table, const ShortString (&texts)[10]) {
    std::string copies[10];
    for (int i = 0; i < 10; ++i) copies[i] = texts[i].str();
    BuildCoefficientTable(table, std::span<const std::string, 10>(copies));
}
