/*
 * Generates the catalogue's HTML pages from design lines and price rows, then adds the attached
 * files and row pictures. Run fixes the order of the steps; Page gives each page an output file,
 * runs a lambda that appends to it, and finishes or empties the file. The placeholder expansion
 * reads the export state through Context, so a step must set the page number, row list, list index
 * and counters before it expands a line. Text meant for a later line is first gathered in
 * CollectedBlock.
 */
#include "export/web_pages.h"

#include <algorithm>

#include "export/design_reader.h"
#include "export/file_copy.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"

namespace {

// One page file, created anew when opened. Its text goes out in blocks as it is built; a page whose
// building fails is left empty.
class TPageFile final : public TPageOutput {
public:
    TPageFile(const std::string& path, std::string& text) : TPageOutput(text, PageWriteBlock), Path(path) {
        File.CreateReplacing(path);
        text.clear();
    }
    // Sends the rest and closes; Text keeps the page's last block.
    void Finish() {
        Flush();
        File.Close();
    }
    // Whatever reached the file goes; a failure here leaves the error that led to it to be shown.
    void Empty() noexcept {
        // Closing and recreating are tried separately, so a failed close doesn't prevent the
        // attempt to empty the file. Nothing may escape, as Page calls this while handling the
        // error it will rethrow.
        try {
            if (File.IsOpen()) File.Close();
        } catch (...) {
        }
        try {
            TBinaryFile empty;
            empty.CreateReplacing(Path);
            empty.Close();
        } catch (...) {
        }
    }

private:
    void Send(std::string_view bytes) override { File.Write(bytes.data(), bytes.size()); }
    // A reference: the string must outlive this object. The temporary names passed to Page do,
    // since they last until that call ends.
    const std::string& Path;
    TBinaryFile File;
};

class TGenerator {
public:
    TGenerator(const TWebExportJob& job, TExportState& state, std::vector<int>& rowList, TProgressSink& progress)
        : Job(job), S(state), Rows(rowList), Progress(progress), Folder(ExtractFilePath(job.EntryPath)) {
        // Context points at the same state object as S, so a change made through S is seen by the
        // next expansion without further copying.
        Context.State = &state;
        Context.PriceItems = job.PriceItems;
        Context.SheetNames = job.SheetNames;
        Context.Dialog = job.Dialog;
        Context.Settings = job.Settings;
        Context.Design = job.Design;
        Context.Coefficients = job.Coefficients;
        Context.RowList = Rows;
    }

    void Run() {
        Gauge(0);
        EntryPage();
        // FirstPage doesn't clear the collected block or the running count itself, so it relies on
        // this reset.
        S.PageNumber = 0;
        S.PageBuffer.clear();
        S.CollectedBlock.clear();
        S.RunningCount = 0;
        Gauge(5);
        if (Job.FirstPage) FirstPage();
        Gauge(15);
        for (int n = 1; n <= SheetCount(); ++n) SheetPage(n);
        Gauge(20);
        MenuPage();
        Gauge(25);
        ExtractAttachedFiles(Job.DesignPath, Job.EntryPath);
        Gauge(50);
        Pictures();
    }

private:
    int SheetCount() const { return static_cast<int>(Job.SheetNames.size()); }
    const TDesignRecord& D() const { return *Job.Design; }

    void Gauge(int value) {
        // The clamped value is kept because Pictures adds its steps to it: 99 + 2 gives 100, and
        // further steps stay there.
        Value = std::clamp(value, 0, 100);
        Progress.SetProgress(Value);
    }

    void UseSheet(int sheet, bool separatorsOnly) {
        SheetRowList(Job.PriceItems, sheet, separatorsOnly, Rows);
        // Set again after every refill, so that the expansion and Current work from the same rows.
        Context.RowList = Rows;
    }
    const TPriceItem& Current() const {
        // Two lookups without a range check: ListIndex must lie within Rows, whose entry is the
        // index into PriceItems.
        return Job.PriceItems[static_cast<std::size_t>(Rows[static_cast<std::size_t>(S.ListIndex)])];
    }

    // Creates the page's file, then builds its text into it; a failure empties the file.
    template <class Build>
    void Page(const std::string& path, Build build) {
        TPageFile file(path, S.PageBuffer);
        // Out points at a local object, so both ways out reset it to null. Text and Expand write
        // through Out and may run only inside build.
        Out = &file;
        try {
            build();
            // Inside the try, so that a failure in the last write or the close also empties the
            // page.
            file.Finish();
        } catch (...) {
            Out = nullptr;
            file.Empty();
            throw;
        }
        Out = nullptr;
    }

    void Text(std::string_view text) {
        Out->Text.append(text);
        Out->LineDone();
    }
    // Lines go out as they stand, so a placeholder in a head line isn't expanded.
    void Raw(std::span<const ShortString> lines) {
        for (const ShortString& line : lines) Text(line.view());
    }
    void Expand(std::span<const ShortString> lines) {
        for (const ShortString& line : lines)
            if (line.Len) AppendExpanded(*Out, Context, line.view());
    }
    void Expand(const ShortString& line) { Expand(std::span<const ShortString>(&line, 1)); }
    // Into CollectedBlock, which $G reads: each line is expanded whole before it is appended, and
    // the block stays within its bound.
    void Collect(std::span<const ShortString> lines) {
        for (const ShortString& line : lines) {
            if (!line.Len) continue;
            Scratch.clear();
            // The limit is the room left: with a bound of 100 and 90 bytes collected, this line
            // may add 10. Expanding into Scratch keeps the block unchanged while a $G in the line
            // reads it.
            AppendExpanded(Scratch, Context, line.view(), MaxCollectedBlock - S.CollectedBlock.size());
            S.CollectedBlock += Scratch;
        }
    }
    void Collect(const ShortString& line) { Collect(std::span<const ShortString>(&line, 1)); }

    void Head(std::span<const ShortString> a, std::span<const ShortString> b) {
        Text("<HTML><HEAD>");
        Raw(a);
        Raw(b);
        Text("</HEAD><BODY>");
    }

    void EntryPage() {
        Page(Job.EntryPath, [&] {
            // Without the first page no main0.html is written, so the name must lead to the first
            // sheet's page.
            S.FirstPageName = Job.FirstPage ? "main0.html" : "main1.html";
            Expand(D().EntryPage);
        });
    }

    void FirstPage() {
        Page(Folder + "main0.html", [&] {
            if (Job.Dialog->Promotions) {
                // The dialog's index counts from 0 and the rows' groups from 1: index 0 selects
                // the rows whose group text is "1".
                const std::string group = IntToStr(Job.Dialog->PromotionIndex + 1);
                for (S.PageNumber = 1; S.PageNumber <= SheetCount(); ++S.PageNumber) {
                    UseSheet(S.PageNumber, false);
                    for (S.ListIndex = 0; S.ListIndex < static_cast<int>(Rows.size()); ++S.ListIndex) {
                        if (!(Current().PromotionGroup == group)) continue;
                        Collect(D().PromotionItem);
                        // Counts matching rows across all sheets, and only after the row is
                        // expanded, so the first one sees 0.
                        ++S.RunningCount;
                    }
                }
                // The loop leaves the number one past the last sheet, 3 for two sheets; the page's
                // own lines are expanded with 0 instead.
                S.PageNumber = 0;
            }
            Head(D().FirstPageHeadA, D().FirstPageHeadB);
            Expand(D().FirstPageBody);
            Text("</BODY></HTML>");
        });
    }

    void SheetPage(int n) {
        S.PageNumber = n;
        Page(Folder + "main" + IntToStr(n) + ".html", [&] {
            Head(D().PageHeadA, D().PageHeadB);
            Expand(D().PageBegin);
            // PageBegin is expanded before these resets, so moving them above it would change the
            // count, rows and collected block it can read.
            S.RunningCount = 0;
            UseSheet(n, false);
            S.CollectedBlock.clear();
            for (S.ListIndex = 0; S.ListIndex < static_cast<int>(Rows.size()); ++S.ListIndex) {
                if (IsSeparator(Current())) Expand(D().SeparatorLine);
                else Expand(D().ItemBlock);
                // Separators count too, so the number matches ListIndex in the loop and equals the
                // sheet's row count when PageEnd is expanded.
                ++S.RunningCount;
            }
            Expand(D().PageEnd);
            Text("</BODY></HTML>");
        });
    }

    void MenuPage() {
        Page(Folder + "menu.html", [&] {
            S.RunningCount = 0;
            S.CollectedBlock.clear();
            // The begin and end lines name no sheet: $P is 0 there, so $N gives the first page's name.
            S.PageNumber = 0;
            Head(D().MenuHeadA, D().MenuHeadB);
            Expand(D().MenuBegin);
            if (Job.FirstPage) Expand(D().MenuEntry);
            for (int n = 1; n <= SheetCount(); ++n) {
                S.PageNumber = n;
                S.CollectedBlock.clear();
                UseSheet(n, true);
                // A sheet without separators gets a plain entry and skips the count below. If
                // sheets 1 and 3 have separators and sheet 2 has none, sheet 1 is expanded with
                // count 0 and sheet 3 with 1.
                if (Rows.empty()) {
                    Expand(D().MenuEntry);
                    continue;
                }
                Expand(D().MenuGroupBegin);
                S.CollectedBlock.clear();
                const int last = static_cast<int>(Rows.size()) - 1;
                // Three separators give two MenuSubEntry expansions and one MenuLastSubEntry; a
                // single one gives just the last. They are collected rather than written, so they
                // reach the page through a $G in MenuGroupEnd.
                for (S.ListIndex = 0; S.ListIndex <= last; ++S.ListIndex)
                    Collect(S.ListIndex < last ? D().MenuSubEntry : D().MenuLastSubEntry);
                Expand(D().MenuGroupEnd);
                ++S.RunningCount;
            }
            S.PageNumber = 0;
            Expand(D().MenuEnd);
            Text("</BODY></HTML>");
        });
    }

    void Pictures() {
        // Continues from the 50 set in Run. Rows without a picture move the gauge as well; a step
        // of 0 leaves it where it is.
        const int step = PictureStep(Job.PriceItems.size());
        for (const TPriceItem& item : Job.PriceItems) {
            if (item.Picture.Len) CopyFileToFolder(item.Picture.str(), Folder);
            if (step) Gauge(Value + step);
        }
    }

    const TWebExportJob& Job;
    TExportState& S;
    std::vector<int>& Rows;
    TProgressSink& Progress;
    // File names are appended directly, so a folder that isn't empty must end with its separator.
    const std::string Folder;
    TExpandContext Context;
    TPageOutput* Out = nullptr;  // the page being built
    std::string Scratch;
    int Value = 0;
};

}  // namespace

int PictureStep(std::size_t rowCount) {
    // Converting before subtracting makes zero rows give -1 / 50, which rounds to 0, where the
    // unsigned subtraction would wrap. With 26 rows 0.5 rounds to 0; with 76 rows 1.5 rounds to 2.
    return static_cast<int>(BankersRound((static_cast<long double>(rowCount) - 1) / 50));
}

void SheetRowList(std::span<const TPriceItem> items, int sheet, bool separatorsOnly, std::vector<int>& rowList) {
    rowList.clear();
    // The indexes count from 0 over the whole array: for rows on sheets 1, 2, 1 with the last a
    // separator, sheet 1 gives {0, 2}, or {2} with separatorsOnly.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Sheet == sheet && (!separatorsOnly || IsSeparator(items[i])))
            rowList.push_back(static_cast<int>(i));
}

void WriteWebCatalogue(const TWebExportJob& job, TExportState& state, std::vector<int>& rowList,
                       TProgressSink& progress) {
    try {
        TGenerator(job, state, rowList, progress).Run();
    } catch (const ETextTooLong&) {
        // The texts that passed the bound are let go rather than kept for the next export.
        std::string().swap(state.CollectedBlock);
        std::string().swap(state.PageBuffer);
        throw;
    }
}

void StoreExportText(TSettings& settings, const std::string& text) {
    for (std::size_t k = 0; k < 100; ++k) {
        // The start is capped at the text's size because substr throws beyond it. A text of 300
        // bytes fills piece 0 with 255 and piece 1 with 45; the other pieces are set to empty, so
        // no older text remains in them.
        const std::size_t at = k * 255;
        settings.ExportText[k].assign(std::string_view(text).substr(std::min(at, text.size()), 255));
    }
}

std::string JoinedExportText(const TSettings& settings) {
    std::string text;
    for (const ShortString& piece : settings.ExportText) text.append(piece.view());
    return text;
}
