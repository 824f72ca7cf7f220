// The whole web export ("Jako stránku ..." and "Export" in its dialog) and the text export, chosen
// from the main window's menu with the scripted platform, into an output folder that already holds
// hostile entries at the names the export writes: links leading out of it (dangling, to a file, to
// a folder, to a row picture's source), pipes, folders, plain and read-only files. The input gives
// what lies where, the design's templates and attached files, the sheets and the rows. Aborts when
// anything outside the output folder changes, or a dialog stays open.
//
// Input: byte 0 options (bit 0 first page, bit 1 promotions, bit 2 the text export too, bits 3-4
// the sheet count 1..4, bits 5-7 the attached files after the preview); bytes 1..10 what is planted
// at each of Names; byte 11 the entry page's name; then '\n'-separated texts: the templates, the
// sheet names, each attached file's name and data, and one row per text ("product|type|price|
// margin|promotion|picture", the first byte of the picture choosing its source).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_form.h"
#include "dialogs/xexplorer.h"
#include "export/design_reader.h"
#include "export/expand.h"
#include "export/export_dialog.h"
#include "export/html_export.h"
#include "export/progress_form.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/files.h"
#include "platform/runtime/regional.h"
#include "tools/picture.h"
#include "workbook/settings_file.h"

namespace fs = std::filesystem;

namespace {

// The names the export writes (with attached files and pictures drawn from them too).
constexpr const char* Names[] = {"index.htm", "main0.html", "main1.html", "main2.html", "menu.html",
                                 "preview.jpg", "logo.gif", "photo.jpg", "default.jpg", "list.txt"};
constexpr int NameCount = sizeof Names / sizeof Names[0];

struct TWorld {
    TScriptedScope Scope;
    std::string Root;  // ends with '/'
    std::string Out, Package;
    std::vector<uint8_t> Preview;
    std::string Before;
    std::unique_ptr<TDesignRecord> Design = std::make_unique<TDesignRecord>();
    int PackageFd = -1;  // the package stays open: each run rewrites its templates and attached files
    int HomeFd = -1;     // the fuzzer's own current folder, where its corpus and findings go

    TWorld() {
        std::string tmpl = (fs::exists("/dev/shm") ? std::string("/dev/shm") : fs::temp_directory_path().string()) +
                           "/kalvero-webfuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        Root = tmpl + "/";
        Out = Root + "out/";
        Package = Root + "p.dp2";
        fs::create_directories(Root + "outside/folder");
        fs::create_directories(Root + "pics");
        std::ofstream(Root + "outside/victim") << "victim";
        std::ofstream(Root + "outside/folder/inner") << "inner";
        std::ofstream(Root + "pics/photo.jpg") << "photo bytes";
        std::ofstream(Root + "pics/logo.gif") << "GIF89a";
        Preview = EncodeJpeg(DrawPreview());
        PackageFd = ::open(Package.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        for (uint8_t& s : Design->ColumnSwitchable) s = 1;
        if (PackageFd < 0 || ::pwrite(PackageFd, Design.get(), sizeof(TDesignRecord), 0) != sizeof(TDesignRecord))
            std::abort();
        FormatSettings().DecimalSeparator = ',';
        EnforceReadOnlyBits(true);  // a read-only file is one even when the fuzzer runs as root

        HomeFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ProgramFolderOverride = Root;
        StoreSettings(DefaultSettings(), Root + "gvkvs.kvs");
        Form1 = new TForm1(nullptr);
        Application->MainForm = Form1;
        HTMLExport = new THTMLExport(nullptr);
        XExplorer = new TXExplorer(nullptr);
        ProgressForm = new TProgressForm(nullptr);
        Form1->Show();  // makes the program folder the current one
        GoHome();
        Before = Outside();
    }

    // Everything beside the output folder and the package: kind, identity, size, time, content.
    std::string Outside() const {
        std::string seen;
        for (auto it = fs::recursive_directory_iterator(Root); it != fs::recursive_directory_iterator(); ++it) {
            const std::string path = it->path().string();
            if (path + "/" == Out || path == Package) {
                it.disable_recursion_pending();
                continue;
            }
            struct stat st;
            if (::lstat(path.c_str(), &st) != 0) std::abort();
            seen += path + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                    std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_nsec) + " " +
                    std::to_string(st.st_mtim.tv_sec) + "\n";
            if (S_ISREG(st.st_mode) && st.st_size < 4096) {
                std::ifstream in(path, std::ios::binary);
                seen.append(std::istreambuf_iterator<char>(in), {});
            }
        }
        return seen;
    }

    void GoHome() const {
        if (::fchdir(HomeFd) != 0) std::abort();
    }

    // The record's field at its place in the package.
    template <class T>
    void WriteField(const T& field) {
        const auto at = reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(Design.get());
        if (::pwrite(PackageFd, &field, sizeof field, at) != static_cast<ssize_t>(sizeof field)) std::abort();
    }

    // The attached files behind the record, as the package writer lays them out.
    void Attach(std::string& tail, const std::string& name, std::string_view bytes) {
        TAttachedFileHeader h{};
        h.Offset = static_cast<int32_t>(DesignRecordSize + tail.size());
        h.Size = static_cast<int32_t>(bytes.size());
        h.LastBlockSize = h.Size % static_cast<int32_t>(PackageBlockSize);
        h.FullBlocks = (h.Size + static_cast<int32_t>(PackageBlockSize) - 1) / static_cast<int32_t>(PackageBlockSize) - 1;
        h.FileName = name;
        tail.append(reinterpret_cast<const char*>(&h), sizeof h);
        tail.append(bytes);
    }

    void Plant(const std::string& name, uint8_t kind) {
        const std::string at = Out + name;
        switch (kind % 10) {
        case 0: break;
        case 1: std::ofstream(at) << "old"; break;
        case 2: std::ofstream(at) << "old"; ::chmod(at.c_str(), 0444); break;
        case 3: (void)::symlink((Root + "outside/new").c_str(), at.c_str()); break;
        case 4: (void)::symlink((Root + "outside/victim").c_str(), at.c_str()); break;
        case 5: (void)::symlink((Root + "outside/folder").c_str(), at.c_str()); break;
        case 6: (void)::symlink((Root + "pics/photo.jpg").c_str(), at.c_str()); break;
        case 7: (void)::mkfifo(at.c_str(), 0666); break;
        case 8: fs::create_directory(at); break;
        case 9: (void)::symlink("../outside/new", at.c_str()); break;
        }
    }
};

TWorld& World() {
    static TWorld* w = [] {
        auto* world = new TWorld;  // lives until the process ends, its folder goes with it
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(World().Root, ec);
        });
        return world;
    }();
    return *w;
}

// Splits the texts after the fixed bytes; missing ones are empty.
struct TTexts {
    std::vector<std::string_view> All;
    std::size_t Next = 0;
    std::string_view Take() { return Next < All.size() ? All[Next++] : std::string_view(); }
    bool Left() const { return Next < All.size(); }
};

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        std::size_t at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

// A name of Names for a one-byte text, else the text itself.
std::string FileName(std::string_view text) {
    if (text.size() == 1) return Names[static_cast<uint8_t>(text[0]) % NameCount];
    return std::string(text);
}

std::string PicturePath(TWorld& w, std::string_view text) {
    if (text.empty()) return "";
    const std::string rest(text.substr(1));
    switch (static_cast<uint8_t>(text[0]) % 5) {
    case 0: return w.Root + "pics/photo.jpg";
    case 1: return w.Root + "pics/logo.gif";
    case 2: return w.Out + FileName(rest);  // a file of the output folder itself
    case 3: return w.Root + "outside/victim";
    default: return w.Root + "pics/" + rest;  // mostly missing
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MaxCollectedBlock = std::size_t{16} << 20;  // a run past a bound ends in a fraction of a second
    MaxPageBytes = std::uint64_t{16} << 20;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    TWorld& w = World();
    const uint8_t options = data[0];
    TTexts texts;
    texts.All = Split(std::string_view(reinterpret_cast<const char*>(data + 12), size - 12), '\n');
    if (texts.All.size() > 80) return 0;  // keeps every run short

    TDesignRecord& d = *w.Design;
    d.EntryPage[0] = texts.Take();
    d.PageBegin = texts.Take();
    d.ItemBlock[0] = texts.Take();
    d.ItemBlock[1] = texts.Take();
    d.SeparatorLine = texts.Take();
    d.MenuEntry = texts.Take();
    d.MenuGroupBegin = texts.Take();
    d.MenuSubEntry = texts.Take();
    d.MenuLastSubEntry = texts.Take();
    d.MenuGroupEnd = texts.Take();
    d.FirstPageBody[0] = texts.Take();
    d.PromotionItem[0] = texts.Take();
    d.PageEnd = texts.Take();

    std::vector<std::string> sheets;
    for (int k = 0; k <= ((options >> 3) & 3); ++k) sheets.emplace_back(texts.Take());
    for (const ShortString* field : {&d.EntryPage[0], &d.PageBegin, &d.ItemBlock[0], &d.ItemBlock[1], &d.SeparatorLine,
                                     &d.MenuEntry, &d.MenuGroupBegin, &d.MenuSubEntry, &d.MenuLastSubEntry,
                                     &d.MenuGroupEnd, &d.FirstPageBody[0], &d.PromotionItem[0], &d.PageEnd})
        w.WriteField(*field);
    std::string tail;
    w.Attach(tail, "preview.jpg", std::string_view(reinterpret_cast<const char*>(w.Preview.data()), w.Preview.size()));
    for (int k = 0; k < (options >> 5); ++k) {
        const std::string name = FileName(texts.Take());
        w.Attach(tail, name, texts.Take());
    }
    if (::ftruncate(w.PackageFd, DesignRecordSize) != 0 ||
        ::pwrite(w.PackageFd, tail.data(), tail.size(), DesignRecordSize) != static_cast<ssize_t>(tail.size()))
        std::abort();

    std::vector<TPriceItem> rows;
    while (texts.Left() && rows.size() < 30) {
        const std::string_view row = texts.Take();
        const std::vector<std::string_view> f = Split(row, '|');
        TPriceItem item{};
        item.Sheet = static_cast<uint8_t>(row.empty() ? 1 : static_cast<uint8_t>(row[0]) % 5);
        item.Product = f[0];
        if (f.size() > 1) item.Type = f[1];
        item.Price = f.size() > 2 ? f[2] : "1";
        item.MarginGroup = f.size() > 3 ? f[3] : "1";
        item.PromotionGroup = f.size() > 4 ? f[4] : "1";
        if (f.size() > 5) item.Picture = PicturePath(w, f[5]);
        rows.push_back(item);
    }

    // The output folder as the input describes it.
    fs::remove_all(w.Out);
    fs::create_directory(w.Out);
    for (int k = 0; k < NameCount; ++k) w.Plant(Names[k], data[1 + k]);
    const std::string entry = w.Out + Names[data[11] % NameCount];

    Settings.ExportDesignPath = w.Package;
    Settings.ExportOutputPath = entry;
    Settings.ExportFirstPage = options & 1;
    Settings.ExportPromotion = (options & 2) ? 1 + data[11] % 5 : 0;
    PriceItems = rows;
    Form1->TabControl1->Tabs().Clear();
    for (const std::string& name : sheets) Form1->TabControl1->Tabs().Add(name);
    Form1->TabControl1->SetTabIndex(0);

    TScriptedPlatform& ui = w.Scope.Ui;
    ui.Clear();
    ui.QueueModal([](TForm& f) { static_cast<THTMLExport&>(f).Button1->UserClick(); });
    Form1->HTML1->UserChoose();
    if (options & 4) {
        ui.QueueFile(w.Out + Names[(data[11] / NameCount) % NameCount]);
        Form1->Componentlist1->UserChoose();
    }
    if (!ui.StuckModals.empty() || Form1->StringGrid1->RowCount() - 1 != static_cast<int>(RowList.size())) std::abort();
    ProgressForm->Hide();
    XExplorer->Hide();
    w.GoHome();  // a file dialog moves the current folder

    if (w.Outside() != w.Before) std::abort();  // something beside the output folder changed
    return 0;
}
