/*
 * Creates, loads and stores the settings as the raw bytes of one packed record. LoadSettings falls
 * back to DefaultSettings when the file cannot be opened and then tries to store them, ignoring a
 * failure. A file that opens but is short or unreadable does not bring in defaults.
 */
#include "workbook/settings_file.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

#include <algorithm>

TSettings DefaultSettings() {
    // Zeroes the whole record, so fields not set below, reserved bytes included, have a fixed
    // content in the file.
    TSettings s{};
    for (ShortString& c : s.Coefficients) c = "*1";
    s.PromotionNames[0] = "Akce :";
    s.PromotionNames[1] = "Novinka";
    s.PromotionNames[2] = "Prodej";
    s.PromotionNames[3] = "Doprodej";
    s.PromotionNames[4] = "Bazar";
    s.PromotionNames[5] = "Akce";
    s.AutoMoveFrom = "0";
    s.AutoMoveTo = "0";
    const int32_t widths[8] = {50, 120, 120, 300, 120, 50, 120, 50};
    std::copy(std::begin(widths), std::end(widths), s.ColumnWidths);
    std::fill(std::begin(s.ExportColumns), std::end(s.ExportColumns), uint8_t{1});
    s.ExportTitle = "Ceník komponent :"_cp;
    s.ExportCurrency = "Kč"_cp;
    return s;
}

void LoadSettings(TSettings& settings, const std::string& path) {
    // Clearing first means that bytes a short file does not cover are zero rather than left from
    // the caller's previous settings.
    settings = TSettings{};
    TBinaryFile file;
    if (!file.OpenReadWrite(path)) {
        settings = DefaultSettings();
        try {
            StoreSettings(settings, path);
        } catch (const Exception&) {
            // the defaults stay in memory only
        }
        return;
    }
    try {
        const std::uint64_t size = file.Size();
        // The smaller of the two sizes is read, so a longer file cannot overrun the record.
        file.Read(&settings, static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof(TSettings))));
        file.Close();
    } catch (const Exception&) {
        // what could be read stays
    }
}

void StoreSettings(const TSettings& settings, const std::string& path) {
    TReplacingFile file(path);
    file.Write(&settings, sizeof settings);
    // Until Commit the old file stays in place; an exception from Write leaves it as it was.
    file.Commit();
}
