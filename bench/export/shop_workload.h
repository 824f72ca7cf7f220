// The shop that the export benchmarks measure: its design limits and colours, its coefficients and
// currency, its monitor rows, and the first lines of a row in its item block.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "export/tests/export_inputs.h"
#include "platform/runtime/files.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"

inline void SetUpShop(TExportInputs& in) {
    FormatSettings().DecimalSeparator = ',';
    const std::string texts[10] = {"*1,21", "+15", "-2,5", "/1,1", "*1", "*1", "*1", "*1", "*1", "*1"};
    BuildCoefficientTable(in.Coefficients, std::span<const std::string, 10>(texts));
    for (int k = 0; k < 6; ++k) in.Design->Colors[k] = "#C0" + std::to_string(k) + "000";
    in.Design->MaxProductLen = 40;
    in.Design->MaxTypeLen = 30;
    in.Design->MaxPriceLen = 12;
    in.Settings->ExportCurrency = "Kč"_cp;
}

// Row i of the shop: a monitor with a long description, in one of its groups.
inline TPriceItem MonitorRow(int sheet, int i) {
    TPriceItem item{};
    item.Sheet = static_cast<uint8_t>(sheet);
    item.Product = "Monitor LCD " + std::to_string(i);
    item.Type = "typ " + std::to_string(i % 37);
    item.Description[0] = "Úhlopříčka 24\", rozlišení 1920 x 1080, matný povrch, nastavitelná výška"_cp;
    item.Price = std::to_string(1000 + i % 9000) + "," + std::to_string(10 + i % 90);
    item.MarginGroup = std::to_string(1 + i % 4);
    item.PromotionGroup = std::to_string(1 + i % 5);
    return item;
}

// The item block's first five lines: a table row with the picture, the texts, the price, the groups.
inline const char* const ShopRowLines[5] = {
    "<TR CLASS=\"polozka r$C\">",
    "<TD CLASS=\"obrazek\"><A HREF=\"$5\" TARGET=\"_blank\"><IMG SRC=\"$5\" ALT=\"$1\"></A></TD>",
    "<TD CLASS=\"popis\"><SPAN CLASS=\"produkt\">$1</SPAN> <SPAN CLASS=\"typ\">$2</SPAN><BR>$3</TD>",
    "<TD CLASS=\"cena\">$4</TD>",
    "<TD STYLE=\"color: $S\">$A / $Y</TD>",
};

// The shop's 100-line item block: "dense" has one or two codes on every line; the other is a shop's
// block, mostly markup with the codes of a row (product, type, description, price, picture).
inline void UseShopItemBlock(TDesignRecord& design, bool dense) {
    for (int k = 0; k < 100; ++k) {
        if (k < 5) design.ItemBlock[k] = ShopRowLines[k];
        else if (dense) design.ItemBlock[k] = "<TD CLASS=\"sloupec" + std::to_string(k) + "\">$P-$C</TD>";
        else if (k % 10 == 0) design.ItemBlock[k] = "<DIV CLASS=\"poznamka\">Dotazy k položce $1 na stránce $P posílejte na adresu prodejny.</DIV>"_cp;
        else design.ItemBlock[k] = "<TD CLASS=\"sloupec" + std::to_string(k) + "\" STYLE=\"padding: 2px 4px; border-bottom: 1px solid #ddd\">&nbsp;</TD>";
    }
    design.ItemBlock[99] = "</TR>";
}

// The yardstick of an export: the same files' bytes, each file made anew as the generator makes it,
// so that neither pays for emptying a file.
inline void WriteSameFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [path, bytes] : files) {
        TBinaryFile file;
        file.CreateReplacing(path);
        file.Write(bytes.data(), bytes.size());
        file.Close();
    }
}
