// The key that divides every price of the workbook by ten.
#pragma once

#include <vector>

#include "workbook/records.h"

// The character that runs the division (0x86 in code page 1250).
inline constexpr unsigned char DividePricesKey = 134;

// Every price, in array order over all sheets, becomes its whole number divided by ten, rounded
// half to even (25 -> 2, 35 -> 4, -25 -> -2). All prices are read first: a price that is not a
// whole number raises the runtime's conversion error and no price changes.
void DividePricesByTen(std::vector<TPriceItem>& items);
