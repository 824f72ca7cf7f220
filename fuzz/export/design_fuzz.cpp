// The design package reader on arbitrary bytes: the record, the walk of the attached files, their
// extraction and the preview's decoding. Byte 0 chooses whether a zero design record comes first
// (so the input describes the attached files) or the input is the whole package.
//
// With the bit of value 2 in byte 0 the input is a design instead: bytes 1..5 set the dialog's switches, a state
// for expanding the item block directly and the three length limits; the rest, cut at each line
// feed, fills the template lines, the colours and some row texts in the order of Slots(). The web
// catalogue is then written for a small workbook with row pictures into a folder of its own, and
// nothing may change beside it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export/design_reader.h"
#include "export/expand.h"
#include "export/tests/export_inputs.h"
#include "export/web_pages.h"
#include "tools/design_writer.h"

namespace fs = std::filesystem;

namespace {

// The folder of this process in memory-backed /dev/shm where there is one; removed at exit.
const fs::path& Work() {
    static const fs::path* dir = [] {
        std::string tmpl = (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / "kalvero-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        fs::create_directory(fs::path(tmpl) / "out");
        std::ofstream(fs::path(tmpl) / "p.dp2");
        std::atexit([] { std::error_code e; fs::remove_all(Work(), e); });
        return new fs::path(tmpl);  // outlives the exit handler
    }();
    return *dir;
}
const fs::path& Out() {
    static const fs::path out = Work() / "out";
    return out;
}

// Each entry of the folder, removed.
void Empty(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Beside the output folder stand only the two packages and the row pictures' folder.
void NothingBesideTheOutput() {
    if (Names(Work()) != std::vector<std::string>{"design.dp2", "out", "p.dp2", "pics"}) std::abort();
}

// ---- the package

// The package file, kept open and rewritten in place; the zero record is written only when the
// previous input overwrote it.
void WritePackage(const uint8_t* data, size_t size, bool zeroRecordFirst) {
    static const std::string path = (Work() / "p.dp2").string();
    static const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    static bool recordIsZero = false;
    if (fd < 0) std::abort();
    off_t at = 0;
    if (zeroRecordFirst) {
        if (!recordIsZero) {
            static const std::vector<char> zeros(DesignRecordSize, '\0');
            if (::pwrite(fd, zeros.data(), zeros.size(), 0) != static_cast<ssize_t>(zeros.size())) std::abort();
            recordIsZero = true;
        }
        at = DesignRecordSize;
    } else {
        recordIsZero = false;
    }
    if (size > 0 && ::pwrite(fd, data, size, at) != static_cast<ssize_t>(size)) std::abort();
    if (::ftruncate(fd, at + static_cast<off_t>(size)) != 0) std::abort();
}

void ReadPackage(const uint8_t* data, size_t size) {
    const fs::path package = Work() / "p.dp2";
    WritePackage(data + 1, size - 1, data[0] & 1);
    static auto record = std::make_unique<TDesignRecord>();
    try {
        ReadDesignRecord(package.string(), *record);
    } catch (const Exception&) {
    }
    try {
        TDesignPackageReader reader(package.string());
        for (const TAttachedFile& file : reader.AttachedFiles()) {
            if (file.NextPosition() > reader.FileSize()) std::abort();
            if (file.BaseName.empty() || file.BaseName.find_first_of("/\\:") != std::string::npos) std::abort();
        }
    } catch (const Exception&) {
    }
    try {
        ExtractAttachedFiles(package.string(), (Out() / "index.html").string());
    } catch (const Exception&) {
    }
    NothingBesideTheOutput();
    Empty(Out());
    try {
        ReadPreviewPicture(package.string(), 100, 100);
    } catch (const Exception&) {
    }
}

// ---- the design and the web catalogue

// The workbook, the settings and the files outside the output folder, made once.
struct TDesignRun {
    TExportInputs In;
    fs::path Package = Work() / "design.dp2";
    fs::path Pictures = Work() / "pics";
    std::string Picture;  // the bytes of pics/a.jpg
    std::vector<std::string> Attached{"preview.jpg", "styl.css"};

    TDesignRun() {
        fs::create_directory(Pictures);
        Picture = std::string(3000, 'p');
        std::ofstream(Pictures / "a.jpg", std::ios::binary) << Picture;
        {
            auto record = std::make_unique<TDesignRecord>();
            TDesignPackageWriter writer(Package.string(), *record);
            const uint8_t preview[] = {0xFF, 0xD8, 0xFF, 0xD9};
            writer.Attach(Attached[0], preview);
            const std::string css = "body{}";
            writer.Attach(Attached[1], {reinterpret_cast<const uint8_t*>(css.data()), css.size()});
            writer.Close();
        }
        In.Settings->ExportCurrency = "CZK";
        for (int k = 0; k <= 5; ++k) In.Settings->PromotionNames[k] = "akce " + std::to_string(k);
        In.Coefficients[1].Op = '*';
        In.Coefficients[1].Value = 1.5L;
        In.Coefficients[2].Op = '/';
        In.Coefficients[2].Value = 4;
        In.Coefficients[3].Op = '/';  // by zero
        In.Sheets = {"Sheet", "Druhý"};
    }

    // The rows as each input starts: both sheets, a separator, a row on no sheet, pictures that
    // exist, are missing, or are a file of the output folder itself.
    void ResetRows() {
        In.Items = {
            PriceRow(1, "p$1", "", "10", "1", "1"),
            PriceRow(1, "Skupina", std::string(SeparatorType), "", "0", "0"),
            PriceRow(2, "q", "t", "-5", "2", "2"),
            PriceRow(2, "r", "", "x", "11", "5"),
            PriceRow(0, "s", "", "3", "1", "1"),
        };
        In.Items[0].Picture = (Pictures / "a.jpg").string();
        In.Items[2].Picture = (Pictures / "missing.jpg").string();
        In.Items[3].Picture = (Out() / "index.html").string();
        In.RowList = {0, 1, 2, 9};
    }

    // What the input's text pieces fill, in order: the first line of every block and every single
    // line, the colours, row texts, then the item block's further lines.
    std::vector<std::function<void(std::string_view)>> Slots() {
        TDesignRecord& d = *In.Design;
        std::vector<std::function<void(std::string_view)>> slots;
        auto line = [&](ShortString& s) { slots.push_back([&s](std::string_view v) { s.assign(v); }); };
        for (ShortString* s : {&d.ItemBlock[0], &d.SeparatorLine, &d.PageBegin, &d.PageEnd, &d.MenuEntry,
                               &d.MenuGroupBegin, &d.MenuGroupEnd, &d.MenuSubEntry, &d.MenuLastSubEntry,
                               &d.FirstPageBody[0], &d.PromotionItem[0], &d.MenuBegin[0], &d.MenuEnd[0],
                               &d.EntryPage[0], &d.FirstPageHeadA[0], &d.FirstPageHeadB[0], &d.MenuHeadA[0],
                               &d.MenuHeadB[0], &d.PageHeadA[0], &d.PageHeadB[0]})
            line(*s);
        for (ShortString50& c : d.Colors) slots.push_back([&c](std::string_view v) { c.assign(v); });
        for (std::size_t r : {0, 2, 3}) {
            TPriceItem& item = In.Items[r];
            for (ShortString* s : {&item.Product, &item.Price, &item.MarginGroup, &item.PromotionGroup, &item.Type})
                line(*s);
        }
        for (int k = 1; k < 100; ++k) line(d.ItemBlock[k]);
        return slots;
    }
};

TDesignRun& Run() {
    static TDesignRun run;
    return run;
}

// The slots point into the record and the rows, which stay where they are: every input refills
// the same five rows in place.
const std::vector<std::function<void(std::string_view)>>& Slots() {
    static const auto slots = [] {
        Run().ResetRows();
        return Run().Slots();
    }();
    return slots;
}

// The gauge only moves forward and stays within 0..100.
struct TGauge : TProgressSink {
    int Last = -1;
    void SetProgress(int percent) override {
        if (percent < Last || percent < 0 || percent > 100) std::abort();
        Last = percent;
    }
};

bool IsPage(const std::string& text) {
    const std::string_view head = "<HTML><HEAD>", tail = "</BODY></HTML>";
    return text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void ExpandItemBlock(TDesignRun& run, uint8_t stateByte) {
    TExportState& state = run.In.State;
    state = TExportState{};
    state.ListIndex = (stateByte & 7) - 1;
    state.PageNumber = (stateByte >> 3) & 3;
    state.RunningCount = stateByte >> 5;
    const TExpandContext context = run.In.ExpandContext();
    for (const ShortString& line : run.In.Design->ItemBlock) {
        if (!line.Len) continue;
        try {
            if (ExpandPlaceholders(context, line.str()).size() > 1000000) std::abort();
        } catch (const EConvertError&) {
        } catch (const EMathError&) {
        } catch (const EListError&) {
        }
    }
}

void WriteCatalogue(const uint8_t* data, size_t size) {
    TDesignRun& run = Run();
    TExportInputs& in = run.In;
    const auto& slots = Slots();
    std::memset(static_cast<void*>(in.Design.get()), 0, sizeof(TDesignRecord));
    run.ResetRows();
    uint8_t options[5] = {};
    std::memcpy(options, data, std::min(size, sizeof options));
    const size_t skip = std::min(size, sizeof options);
    data += skip;
    size -= skip;

    TExportDialogFields& dialog = in.Dialog;
    for (int k = 0; k < 5; ++k) dialog.Columns[k] = !(options[0] >> k & 1);
    dialog.Legend = !(options[0] & 0x20);
    dialog.InsertText = !(options[0] & 0x40);
    dialog.Promotions = options[0] & 0x80;
    dialog.PromotionIndex = options[1] % 6 - 1;
    const bool firstPage = !(options[1] & 0x80);
    dialog.Text = "text\nřádek";
    dialog.Title = "Ceník";
    dialog.Date = "1.2.2026";
    in.Design->MaxProductLen = static_cast<int8_t>(options[3]);
    in.Design->MaxTypeLen = static_cast<int8_t>(options[4]);
    in.Design->MaxPriceLen = static_cast<int8_t>(options[3] ^ options[4]);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    for (const auto& fill : slots) {
        if (at > text.size()) break;
        std::size_t end = std::min(text.find('\n', at), text.size());
        fill(text.substr(at, end - at));
        at = end + 1;
    }

    ExpandItemBlock(run, options[2]);

    TExportState state;
    std::vector<int> rowList;
    TGauge gauge;
    bool written = false;
    try {
        WriteWebCatalogue(in.WebJob((Out() / "index.html").string(), run.Package.string(), firstPage), state, rowList, gauge);
        written = true;
    } catch (const EConvertError&) {
    } catch (const EMathError&) {
    } catch (const EListError&) {
    }

    NothingBesideTheOutput();
    if (Names(run.Pictures) != std::vector<std::string>{"a.jpg"} || fs::file_size(run.Pictures / "a.jpg") != run.Picture.size())
        std::abort();
    if (written) {
        std::set<std::string> expected{"index.html", "main1.html", "main2.html", "menu.html", "a.jpg"};
        if (firstPage) expected.insert("main0.html");
        expected.insert(run.Attached.begin(), run.Attached.end());
        const std::vector<std::string> names = Names(Out());
        if (std::set<std::string>(names.begin(), names.end()) != expected || gauge.Last < 50) std::abort();
        for (const char* page : {"main1.html", "main2.html", "menu.html"})
            if (!IsPage(ReadAll(Out() / page))) std::abort();
        if (ReadAll(Out() / "a.jpg") != run.Picture) std::abort();
    }
    Empty(Out());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Slots();  // the files beside the output folder
    MaxCollectedBlock = std::size_t{16} << 20;
    MaxPageBytes = std::uint64_t{16} << 20;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 2) WriteCatalogue(data + 1, size - 1);
    else ReadPackage(data, size);
    return 0;
}
