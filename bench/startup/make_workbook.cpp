// Writes into a folder a settings file naming a workbook of that many rows on ten sheets, the
// start of a shop's day.
//   make_workbook FOLDER ROWS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_workbook FOLDER ROWS\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const long rows = std::atol(argv[2]);
    WorkbookData wb;
    for (int s = 1; s <= 10; ++s) wb.SheetNames.push_back("List " + std::to_string(s));
    wb.PriceItems.reserve(static_cast<std::size_t>(rows));
    for (long i = 0; i < rows; ++i) {
        // Every row on the first sheet, the one shown at start.
        TPriceItem item = NewPriceItem(1);
        item.Product = "Vyrobek " + std::to_string(i);
        item.Type = "T" + std::to_string(i % 97);
        item.Description[0] = std::string(120, 'd');
        item.Price = std::to_string(i % 1000) + ",50";
        wb.PriceItems.push_back(item);
    }
    WriteWorkbookFile(folder + "shop.kvf", wb);
    TSettings settings = DefaultSettings();
    settings.WorkbookPath = folder + "shop.kvf";
    StoreSettings(settings, folder + "gvkvs.kvs");
    return 0;
}
