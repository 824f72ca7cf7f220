#include "export/web_pages.h"

#include <algorithm>

#include "export/design_reader.h"
#include "export/file_copy.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"

namespace {

// One page file: created anew when opened, written in one piece when done.
class TPageFile {
public:
    explicit TPageFile(const std::string& path) { File.CreateReplacing(path); }
    void Finish(const std::string& text) {
        File.Write(text.data(), text.size());
        File.Close();
    }

private:
    TBinaryFile File;
};

class TGenerator {
public:
    TGenerator(const TWebExportJob& job, TExportState& state, std::vector<int>& rowList, TProgressSink& progress)
        : Job(job), S(state), Rows(rowList), Progress(progress), Folder(ExtractFilePath(job.EntryPath)) {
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
        Value = std::clamp(value, 0, 100);
        Progress.SetProgress(Value);
    }

    void UseSheet(int sheet, bool separatorsOnly) {
        SheetRowList(Job.PriceItems, sheet, separatorsOnly, Rows);
        Context.RowList = Rows;
    }
    const TPriceItem& Current() const {
        return Job.PriceItems[static_cast<std::size_t>(Rows[static_cast<std::size_t>(S.ListIndex)])];
    }

    void Raw(std::span<const ShortString> lines) {
        for (const ShortString& line : lines) S.PageBuffer.append(line.view());
    }
    void Expand(std::string& out, std::span<const ShortString> lines) {
        for (const ShortString& line : lines)
            if (line.Len) AppendExpanded(out, Context, line.view());
    }
    void Expand(std::string& out, const ShortString& line) { Expand(out, std::span<const ShortString>(&line, 1)); }
    // Into CollectedBlock, which $G reads: each line is expanded whole before it is appended, and
    // the block stays within the bound of a page.
    void Collect(std::span<const ShortString> lines) {
        for (const ShortString& line : lines) {
            if (!line.Len) continue;
            Scratch.clear();
            AppendExpanded(Scratch, Context, line.view(), MaxExpandedText - S.CollectedBlock.size());
            S.CollectedBlock += Scratch;
        }
    }
    void Collect(const ShortString& line) { Collect(std::span<const ShortString>(&line, 1)); }

    void Head(std::span<const ShortString> a, std::span<const ShortString> b) {
        S.PageBuffer = "<HTML><HEAD>";
        Raw(a);
        Raw(b);
        S.PageBuffer += "</HEAD><BODY>";
    }

    void EntryPage() {
        TPageFile file(Job.EntryPath);
        S.PageBuffer.clear();
        S.FirstPageName = Job.FirstPage ? "main0.html" : "main1.html";
        Expand(S.PageBuffer, D().EntryPage);
        file.Finish(S.PageBuffer);
    }

    void FirstPage() {
        TPageFile file(Folder + "main0.html");
        if (Job.Dialog->Promotions) {
            const std::string group = IntToStr(Job.Dialog->PromotionIndex + 1);
            for (S.PageNumber = 1; S.PageNumber <= SheetCount(); ++S.PageNumber) {
                UseSheet(S.PageNumber, false);
                for (S.ListIndex = 0; S.ListIndex < static_cast<int>(Rows.size()); ++S.ListIndex) {
                    if (!(Current().PromotionGroup == group)) continue;
                    Collect(D().PromotionItem);
                    ++S.RunningCount;
                }
            }
            S.PageNumber = 0;
        }
        Head(D().FirstPageHeadA, D().FirstPageHeadB);
        Expand(S.PageBuffer, D().FirstPageBody);
        S.PageBuffer += "</BODY></HTML>";
        file.Finish(S.PageBuffer);
    }

    void SheetPage(int n) {
        S.PageNumber = n;
        TPageFile file(Folder + "main" + IntToStr(n) + ".html");
        Head(D().PageHeadA, D().PageHeadB);
        Expand(S.PageBuffer, D().PageBegin);
        S.RunningCount = 0;
        UseSheet(n, false);
        S.CollectedBlock.clear();
        for (S.ListIndex = 0; S.ListIndex < static_cast<int>(Rows.size()); ++S.ListIndex) {
            if (IsSeparator(Current())) Expand(S.PageBuffer, D().SeparatorLine);
            else Expand(S.PageBuffer, D().ItemBlock);
            ++S.RunningCount;
        }
        Expand(S.PageBuffer, D().PageEnd);
        S.PageBuffer += "</BODY></HTML>";
        file.Finish(S.PageBuffer);
    }

    void MenuPage() {
        TPageFile file(Folder + "menu.html");
        S.RunningCount = 0;
        S.CollectedBlock.clear();
        // The begin and end lines name no sheet: $P is 0 there, so $N gives the first page's name.
        S.PageNumber = 0;
        Head(D().MenuHeadA, D().MenuHeadB);
        Expand(S.PageBuffer, D().MenuBegin);
        if (Job.FirstPage) Expand(S.PageBuffer, D().MenuEntry);
        for (int n = 1; n <= SheetCount(); ++n) {
            S.PageNumber = n;
            S.CollectedBlock.clear();
            UseSheet(n, true);
            if (Rows.empty()) {
                Expand(S.PageBuffer, D().MenuEntry);
                continue;
            }
            Expand(S.PageBuffer, D().MenuGroupBegin);
            S.CollectedBlock.clear();
            const int last = static_cast<int>(Rows.size()) - 1;
            for (S.ListIndex = 0; S.ListIndex <= last; ++S.ListIndex)
                Collect(S.ListIndex < last ? D().MenuSubEntry : D().MenuLastSubEntry);
            Expand(S.PageBuffer, D().MenuGroupEnd);
            ++S.RunningCount;
        }
        S.PageNumber = 0;
        Expand(S.PageBuffer, D().MenuEnd);
        S.PageBuffer += "</BODY></HTML>";
        file.Finish(S.PageBuffer);
    }

    void Pictures() {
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
    const std::string Folder;
    TExpandContext Context;
    std::string Scratch;
    int Value = 0;
};

}  // namespace

int PictureStep(std::size_t rowCount) {
    return static_cast<int>(BankersRound((static_cast<long double>(rowCount) - 1) / 50));
}

void SheetRowList(std::span<const TPriceItem> items, int sheet, bool separatorsOnly, std::vector<int>& rowList) {
    rowList.clear();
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
        const std::size_t at = k * 255;
        settings.ExportText[k].assign(std::string_view(text).substr(std::min(at, text.size()), 255));
    }
}

std::string JoinedExportText(const TSettings& settings) {
    std::string text;
    for (const ShortString& piece : settings.ExportText) text.append(piece.view());
    return text;
}
