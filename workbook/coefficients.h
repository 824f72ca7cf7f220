// Price coefficients: an operator character and an operand, parsed from the coefficient texts.
#pragma once

#include "workbook/records.h"

#include <span>
#include <string>

struct TCoefficient {
    char Op = 0;             // character 1 of the text, unchecked; '*', '+', '-' and '/' are coefficients
    long double Value = 0;   // the operand
};

// Ten entries indexed by margin group 1..10.
struct TCoefficientTable {
    TCoefficient Entries[10] = {};
    static bool HasGroup(int marginGroup) { return marginGroup >= 1 && marginGroup <= 10; }
    TCoefficient& operator[](int marginGroup) { return Entries[marginGroup - 1]; }
    const TCoefficient& operator[](int marginGroup) const { return Entries[marginGroup - 1]; }
};

// The program's one table, all zero at start; the coefficient dialog and the exports rebuild it.
extern TCoefficientTable CoefficientTable;

// For k = 1..10: Value of entry k becomes text k without its first character read with StrToFloat,
// then Op its first character. Stops with the conversion error (EConvertError) at the first operand
// that is not a number: earlier entries are rebuilt, that one and later ones keep their values.
void BuildCoefficientTable(TCoefficientTable& table, std::span<const std::string, 10> texts);
void BuildCoefficientTable(TCoefficientTable& table, const ShortString (&texts)[10]);
