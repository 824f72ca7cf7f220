/*
 * Turns a design's template lines into page text. Scan splits a line at its "$" codes and
 * AppendValue writes each value from the context; one AppendExpanded wraps this for text kept in
 * memory under a limit, the other for a page that TPageOutput passes on in blocks. Values are read
 * from State at the moment of expansion, so the caller sets ListIndex, PageNumber and the
 * collected block before it expands a line. Prices come from ExportedPrice, which PagePrice cuts
 * and colours.
 */
#include "export/expand.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "export/maker.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"

namespace {

const std::string& IntroName() {
    static const std::string name = "Úvod"_cp;
    return name;
}

void AppendInt(std::string& out, long long value) {
    if (value >= 0 && value < 10) {
        out.push_back(static_cast<char>('0' + value));
        return;
    }
    // The longest value, the smallest long long, takes 20 characters with its sign, so the
    // conversion cannot run out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void AppendCut(std::string& out, std::string_view text, int32_t limit) {
    // The limit counts the kept characters without the mark: with a limit of 10, a text of 10
    // stays whole and one of 12 becomes 10 characters plus " ...", 14 in all.
    if (limit > 0 && text.size() > static_cast<std::size_t>(limit)) {
        out.append(text.substr(0, static_cast<std::size_t>(limit)));
        out.append(" ...");
    } else {
        out.append(text);
    }
}

std::string_view View(const ShortString& s) { return s.view(); }
// Applies the same cap of 50 as ShortString50::str(). The view points into the record and must not
// outlive it.
std::string_view View(const ShortString50& s) { return std::string_view(s.Chars, s.Len > 50 ? 50 : s.Len); }

// The colour of a promotion group; empty for a group outside the six colours.
std::string_view ColourOf(const TDesignRecord& design, const ShortString& promotionGroup) {
    int group = StrToInt(promotionGroup.str());
    if (group < 0 || group > 5) return std::string_view();
    return View(design.Colors[group]);
}

// What follows the last '/', '\' or ':' (ExtractFileName without a copy).
std::string_view BaseName(std::string_view path) {
    std::size_t p = path.find_last_of("/\\:");
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

std::string_view ChosenPromotionName(const TExpandContext& c) {
    // The combo box counts from 0 and the names from 1: items 0 to 4 read slots 1 to 5, and no
    // selection (-1) reads slot 0.
    int index = c.Dialog->PromotionIndex + 1;
    if (index < 0 || index > 5) return std::string_view();
    return View(c.Settings->PromotionNames[index]);
}

std::string_view SheetName(const TExpandContext& c, int32_t pageNumber) {
    // Sheets count from 1, the vector and the message from 0: page 4 of three sheets reports index
    // 3.
    if (pageNumber < 1 || static_cast<std::size_t>(pageNumber) > c.SheetNames.size())
        throw EListError("Failed to retrieve tab at index " + std::to_string(pageNumber - 1));
    return c.SheetNames[static_cast<std::size_t>(pageNumber) - 1];
}

void AppendValue(std::string& out, const TExpandContext& c, char code) {
    const TExportState& s = *c.State;
    const TExportDialogFields& d = *c.Dialog;
    switch (code) {
    // The codes that need a row share one lookup; with no current row they all give the empty
    // text.
    case '1': case '2': case '3': case '4': case '5': case 'S': {
        const TPriceItem* row = c.CurrentRow();
        if (!row) return;
        switch (code) {
        case '1': if (d.Columns[0]) AppendCut(out, View(row->Product), c.Design->MaxProductLen); return;
        case '2': if (d.Columns[1]) AppendCut(out, View(row->Type), c.Design->MaxTypeLen); return;
        case '3':
            if (d.Columns[2])
                for (const ShortString& piece : row->Description) out.append(View(piece));
            return;
        // With the price column switched off PagePrice is not called, so an unreadable price or
        // margin group raises nothing here.
        case '4': if (d.Columns[3]) out += PagePrice(c, *row); return;
        case '5':
            if (d.Columns[4]) {
                // A row without a picture shows default.jpg. Otherwise the folder is dropped:
                // "foto\a.jpg" gives "a.jpg".
                if (row->Picture.Len == 0) out.append("default.jpg");
                else out.append(BaseName(View(row->Picture)));
            }
            return;
        default: out.append(ColourOf(*c.Design, row->PromotionGroup)); return;
        }
    }
    case 'A': AppendInt(out, s.ListIndex); return;
    case 'B':
        out.append("</SPAN NAME=\"BANNER\"><A HREF=\"");
        out.append(MakerWebAddress);
        out.append("\" TARGET=\"_NEW\">Gorvin</A></SPAN>");
        return;
    case 'C': AppendInt(out, s.RunningCount); return;
    case 'D': out.append(d.Date); return;
    case 'F':
        out.append("<DIV ID=\"TEXT\" CLASS=\"TEXT\">");
        // The inserted text wins over the promotion name, and the intro name is left for when both
        // boxes are off.
        if (d.InsertText) out.append(d.Text);
        else if (d.Promotions) out.append(ChosenPromotionName(c));
        else out.append(IntroName());
        out.append("</DIV>");
        return;
    case 'G': out.append(s.CollectedBlock); return;
    case 'H': out.append(d.Title); return;
    case 'M': out.append(s.FirstPageName); return;
    case 'N':
        // The first page has number 0 and no sheet, so it takes the promotion or intro name;
        // InsertText plays no part here.
        if (s.PageNumber != 0) out.append(SheetName(c, s.PageNumber));
        else if (d.Promotions) out.append(ChosenPromotionName(c));
        else out.append(IntroName());
        return;
    case 'O': out.append(ChosenPromotionName(c)); return;
    case 'P': AppendInt(out, s.PageNumber); return;
    case 'V': if (d.Legend) out += PriceLegend(*c.Settings, *c.Design); return;
    // X counts the rows of all sheets, Y only those of the current step.
    case 'X': AppendInt(out, static_cast<long long>(c.PriceItems.size())); return;
    case 'Y': AppendInt(out, static_cast<long long>(c.RowList.size())); return;
    default: return;  // 'R', and every character without a value
    }
}

}  // namespace

const TPriceItem* TExpandContext::CurrentRow() const {
    // Two indexes are followed and both are checked: with ListIndex 2 and a RowList of 5, 9, 12
    // the row is PriceItems[12]. The pointer leads into the caller's rows.
    const int32_t at = State->ListIndex;
    if (at < 0 || static_cast<std::size_t>(at) >= RowList.size()) return nullptr;
    const int index = RowList[static_cast<std::size_t>(at)];
    if (index < 0 || static_cast<std::size_t>(index) >= PriceItems.size()) return nullptr;
    return &PriceItems[static_cast<std::size_t>(index)];
}

namespace {

// "512 MB", "64 GB": a bound as its message names it.
std::string SizeText(std::uint64_t bytes) {
    // Only whole gigabytes are named as GB, so 1.5 GB reads "1536 MB". Smaller remainders are
    // rounded down.
    if (bytes >= (std::uint64_t{1} << 30) && bytes % (std::uint64_t{1} << 30) == 0)
        return std::to_string(bytes >> 30) + " GB";
    if (bytes >= (std::uint64_t{1} << 20)) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " B";
}

const std::string& Damaged() {
    static const std::string text = " Balíček s designem je zřejmě poškozený !"_cp;
    return text;
}

// The one pass over a line. Text and values go to out; "$G" goes to collected(), and after each
// value checked() runs.
template <class Collected, class Checked>
void Scan(std::string& out, const TExpandContext& context, std::string_view line, Collected collected,
          Checked checked) {
    // For "a$1$$b$" this writes "a", the value of "1", nothing for the code "$", then "b"; the
    // last "$" is dropped. A doubled "$" therefore does not print one.
    std::size_t pos = 0;
    const std::size_t n = line.size();
    while (pos < n) {
        const void* hit = std::memchr(line.data() + pos, '$', n - pos);
        const std::size_t dollar = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data()) : n;
        out.append(line.data() + pos, dollar - pos);
        // Covers both a line with no further "$" (dollar equals n) and one that ends in it; the
        // text before it is already out.
        if (dollar + 1 >= n) break;  // the line is done; a "$" at the end has no code
        const char code = line[dollar + 1];
        if (code == 'G') collected();
        else AppendValue(out, context, code);
        checked();
        pos = dollar + 2;
    }
}

}  // namespace

ECollectedBlockTooLong::ECollectedBlockTooLong()
    : ETextTooLong("Shromážděný blok stránky by přesáhl "_cp + SizeText(MaxCollectedBlock) + "." + Damaged()) {}

EPageTooLong::EPageTooLong() : ETextTooLong("Stránka by přesáhla "_cp + SizeText(MaxPageBytes) + "." + Damaged()) {}

void TPageOutput::SendCounted(std::string_view bytes) {
    if (bytes.empty()) return;
    // The bound can be changed at run time, so min keeps the subtraction from wrapping when more
    // has already been sent. With a bound of 100 and 90 sent, 10 bytes pass and 11 raise before
    // any of them is written.
    if (bytes.size() > MaxPageBytes - std::min(SentBytes, MaxPageBytes)) throw EPageTooLong();
    Send(bytes);
    // Counted only after Send returns, so a piece whose Send raised is not included.
    SentBytes += bytes.size();
}

// Text stays filled, so a further Flush or Drain without clearing it would send and count the same
// bytes again.
void TPageOutput::Flush() { SendCounted(Text); }

void TPageOutput::Drain() {
    SendCounted(Text);
    // Reached only when the sending succeeded; after an exception Text still holds its bytes.
    Text.clear();
}

void TPageOutput::Append(std::string_view piece) {
    if (piece.size() >= BlockSize) {
        // What was gathered earlier must go out first, or the large piece would overtake it in the
        // file.
        Drain();
        SendCounted(piece);
        return;
    }
    Text.append(piece);
    if (Text.size() >= BlockSize) Drain();
}

void AppendExpanded(std::string& out, const TExpandContext& context, std::string_view line, std::size_t limit) {
    // May be the very string that out refers to. Then "$G" doubles everything gathered so far,
    // this line's beginning included: "ab" with the line "x$G" becomes "abxabx". The reference
    // makes each "$G" see the current size.
    const std::string& block = context.State->CollectedBlock;
    Scan(
        out, context, line,
        [&] {
            if (out.size() + block.size() > limit) throw ECollectedBlockTooLong();
            out.append(block);
        },
        [&] {
            if (out.size() > limit) throw ECollectedBlockTooLong();
        });
    // Scan checks only after a value, so this catches the text behind the last code and lines
    // without codes.
    if (out.size() > limit) throw ECollectedBlockTooLong();
}

void AppendExpanded(TPageOutput& out, const TExpandContext& context, std::string_view line) {
    // A large "$G" can empty Text in the middle of a line. That works because Scan only appends
    // and remembers no position in it. No check is needed between values, as SendCounted applies
    // the page's bound.
    Scan(out.Text, context, line, [&] { out.Append(context.State->CollectedBlock); }, [] {});
    out.LineDone();
}

std::string ExpandPlaceholders(const TExpandContext& context, std::string_view line) {
    std::string out;
    out.reserve(line.size() + 32);
    AppendExpanded(out, context, line);
    return out;
}

std::optional<long double> ExportedPrice(const TPriceItem& item, const TCoefficientTable& table) {
    const int group = StrToInt(item.MarginGroup.str());
    if (!TCoefficientTable::HasGroup(group)) return std::nullopt;
    const TCoefficient& coefficient = table[group];
    const char op = coefficient.Op;
    // Tested before the price is read, so a row without a usable operator gives no value even if
    // its price text would not convert. It also leaves "/" as the only case for the default below.
    if (op != '*' && op != '+' && op != '-' && op != '/') return std::nullopt;
    const long double price = StrToFloat(item.Price.str());
    switch (op) {
    case '*': return CheckedMul(price, coefficient.Value);
    case '+': return CheckedAdd(price, coefficient.Value);
    case '-': return CheckedSub(price, coefficient.Value);
    default: return CheckedDiv(price, coefficient.Value);
    }
}

std::string CutToLimit(std::string text, int32_t limit) {
    std::string out;
    AppendCut(out, text, limit);
    return out;
}

std::string PagePrice(const TExpandContext& context, const TPriceItem& item) {
    // Runs before the test of the first character, so conversion errors surface even for a row
    // that would end as "0".
    const std::optional<long double> value = ExportedPrice(item, *context.Coefficients);
    // A row without a coefficient shows a price of zero, still coloured. The limit cuts the number
    // alone, not the currency or the tags.
    const std::string text = CutToLimit(FormatPrice(value.value_or(0.0L)), context.Design->MaxPriceLen);
    // An empty price gives a zero character, which fails the digit test like a leading minus does,
    // and the row shows "0".
    const char first = item.Price.Len ? item.Price.Chars[0] : '\0';
    if (first < '0' || first > '9') return "0";
    std::string out = "<font color=\"";
    out.append(ColourOf(*context.Design, item.PromotionGroup));
    out += "\">";
    out += text;
    out += ' ';
    out.append(View(context.Settings->ExportCurrency));
    out += "</font>";
    return out;
}

std::string PriceLegend(const TSettings& settings, const TDesignRecord& design) {
    std::string out;
    // Starts at 1: group 0 has a colour but no line in the legend.
    for (int k = 1; k <= 5; ++k) {
        out += "<font color=\"";
        out.append(View(design.Colors[k]));
        out += "\">";
        out.append(View(settings.PromotionNames[k]));
        out += k < 5 ? "</font><BR>" : "</font><BR></SPAN>";
    }
    out += "</DIV>";
    return out;
}
