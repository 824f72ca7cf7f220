/*
 * Turns a design manifest and the template files it names into one in-memory record.
 * LoadDesignSource walks the manifest line by line, stores names, colours, switches and numbers
 * directly, and hands other keys to a table that maps block names to line arrays inside the
 * record. LoadBlock then reads the named template file into its array. Texts are converted to code
 * page 1250 before they are measured, and mistakes end the load with an exception, so a caller
 * gets a complete record or none.
 */
#include "tools/design_source.h"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/runtime/text.h"

namespace {

// One row of the key table. Lines points into a record owned elsewhere, so a TBlock must not
// outlive that record; Count is the number of ShortStrings that may be written there.
struct TBlock {
    std::string_view Key;
    ShortString* Lines;
    std::size_t Count;
};

// Each count must match the size of its array in TDesignRecord, because LoadBlock relies on it as
// its only bound. Single lines are passed by address as arrays of one.
std::vector<TBlock> Blocks(TDesignRecord& r) {
    return {
        {"EntryPage", r.EntryPage, 100},           {"FirstPageHeadA", r.FirstPageHeadA, 100},
        {"MenuHeadA", r.MenuHeadA, 100},           {"MenuHeadB", r.MenuHeadB, 100},
        {"PageHeadA", r.PageHeadA, 100},           {"PageHeadB", r.PageHeadB, 100},
        {"ItemBlock", r.ItemBlock, 100},           {"FirstPageHeadB", r.FirstPageHeadB, 10},
        {"FirstPageBody", r.FirstPageBody, 10},    {"PromotionItem", r.PromotionItem, 10},
        {"MenuBegin", r.MenuBegin, 10},            {"MenuEnd", r.MenuEnd, 10},
        {"SeparatorLine", &r.SeparatorLine, 1},    {"PageBegin", &r.PageBegin, 1},
        {"PageEnd", &r.PageEnd, 1},                {"MenuEntry", &r.MenuEntry, 1},
        {"MenuGroupBegin", &r.MenuGroupBegin, 1},  {"MenuGroupEnd", &r.MenuGroupEnd, 1},
        {"MenuSubEntry", &r.MenuSubEntry, 1},      {"MenuLastSubEntry", &r.MenuLastSubEntry, 1},
    };
}

// Returns a view into the caller's text without copying, so the text must stay alive and unchanged
// while the view is used. A text of blanks only comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

// Requires the whole text to be consumed: "1x" parses as 1 but stops before the x and is refused.
// A leading minus is accepted, a leading plus is not, and an empty or out-of-range number fails
// through ec.
int32_t Number(std::string_view text, const std::string& file, int line) {
    int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) Fail(file, line, "not a number: " + std::string(text));
    return v;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be opened");
    std::vector<std::string> lines;
    std::string line;
    // A final newline adds no extra line, so "a\nb\n" gives two lines. The stream is binary, so a
    // carriage return before the newline arrives here and is removed by hand.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void LoadBlock(const TBlock& block, const std::string& path) {
    std::vector<std::string> lines = ReadLines(path);
    if (lines.size() > block.Count)
        Fail(path, static_cast<int>(block.Count) + 1, std::string(block.Key) + " holds " + std::to_string(block.Count) + " lines");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The limit applies to the converted text, since a letter such as č takes two bytes in
        // UTF-8 but one in the record. Without the check, assign would silently cut the line at
        // 255.
        std::string text = Utf8ToCp1250(lines[i]);
        if (text.size() > 255) Fail(path, static_cast<int>(i) + 1, "a template line holds at most 255 characters");
        block.Lines[i].assign(text);
    }
}

}  // namespace

std::unique_ptr<TDesignRecord> LoadDesignSource(const std::string& manifestPath) {
    auto record = std::make_unique<TDesignRecord>();  // value-initialised: all zero
    // "dir/design.txt" gives "dir/", so template files are looked up beside the manifest. With no
    // slash, find_last_of returns npos, adding 1 wraps to 0 and the folder is empty.
    const std::string folder = manifestPath.substr(0, manifestPath.find_last_of('/') + 1);
    // The table points into the heap record; returning the unique_ptr later does not move that
    // record.
    const std::vector<TBlock> blocks = Blocks(*record);
    std::vector<std::string> lines = ReadLines(manifestPath);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        std::string_view line = Trim(lines[n]);
        // A '#' starts a comment only as the first character after trimming, so a value such as
        // "#C00000" is kept.
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' separates, so "Name = a=b" stores "a=b".
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) Fail(manifestPath, lineNo, "expected Key = value");
        std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        auto shortText = [&](ShortString50& field) {
            std::string text = Utf8ToCp1250(value);
            if (text.size() > 50) Fail(manifestPath, lineNo, "at most 50 characters");
            field.assign(text);
        };
        if (key == "Name") {
            shortText(record->Name);
        } else if (key.size() == 6 && key.substr(0, 5) == "Color" && key[5] >= '0' && key[5] <= '5') {
            // The length test comes first in the condition, which makes key[5] valid. "Color2"
            // selects Colors[2]; "Color6" and "Colour1" fall through to the unknown-key error.
            shortText(record->Colors[key[5] - '0']);
        } else if (key == "ColumnSwitchable") {
            std::size_t k = 0;
            for (char c : value) {
                // Spaces are optional, so "1 0 1 0 1" and "10101" read alike. A sixth digit is
                // refused here before it could be written past the array; too few are noticed
                // after the loop.
                if (c == ' ') continue;
                if ((c != '0' && c != '1') || k == 5) Fail(manifestPath, lineNo, "five switches 0 or 1");
                record->ColumnSwitchable[k++] = static_cast<uint8_t>(c - '0');
            }
            if (k != 5) Fail(manifestPath, lineNo, "five switches 0 or 1");
        } else if (key == "MaxProductLen") {
            record->MaxProductLen = Number(value, manifestPath, lineNo);
        } else if (key == "MaxTypeLen") {
            record->MaxTypeLen = Number(value, manifestPath, lineNo);
        } else if (key == "MaxPriceLen") {
            record->MaxPriceLen = Number(value, manifestPath, lineNo);
        } else {
            bool found = false;
            for (const TBlock& block : blocks)
                if (block.Key == key) {
                    // Errors inside the template name the template file and its own line, not the
                    // manifest line that led to it.
                    LoadBlock(block, folder + std::string(value));
                    found = true;
                }
            if (!found) Fail(manifestPath, lineNo, "unknown key " + std::string(key));
        }
    }
    return record;
}
