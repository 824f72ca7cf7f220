// The design package reader on arbitrary bytes: the record, the walk of the attached files, their
// extraction and the preview's decoding. Byte 0 chooses whether a zero design record comes first
// (so the input describes the attached files) or the input is the whole package. With bit 2 of
// byte 0 the input instead fills the record from its item block on (templates, colours, limits),
// and the templates are expanded for a small workbook.
#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "export/design_reader.h"
#include "export/expand.h"
#include "export/tests/export_inputs.h"

namespace fs = std::filesystem;

namespace {

fs::path Work() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / "kalvero-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        fs::create_directory(fs::path(tmpl) / "out");
        return fs::path(tmpl);
    }();
    return dir;
}

void ExpandTemplates(const uint8_t* data, size_t size) {
    TExportInputs in;
    TDesignRecord* design = in.Design.get();
    const size_t at = offsetof(TDesignRecord, ItemBlock);
    std::memcpy(reinterpret_cast<char*>(design) + at, data, std::min(size, sizeof(TDesignRecord) - at));
    in.Settings->ExportCurrency = "CZK";
    in.Coefficients[1].Op = '*';
    in.Coefficients[1].Value = 1.5L;
    in.Coefficients[2].Op = '/';
    const char* prices[] = {"10", "-5", "x"};
    for (size_t i = 0; i < 3; ++i)
        in.Items.push_back(PriceRow(1, "p$1", "", prices[i], std::to_string(i + 1), std::to_string(i * 3)));
    in.RowList = {0, 1, 2, 7};
    in.Sheets = {"Sheet"};
    TExportState& state = in.State;
    const TExpandContext context = in.ExpandContext();
    for (state.ListIndex = -1; state.ListIndex <= 4; ++state.ListIndex)
        for (state.PageNumber = 0; state.PageNumber <= 2; ++state.PageNumber) {
            for (const ShortString& line : design->ItemBlock) {
                try {
                    std::string out = ExpandPlaceholders(context, line.str());
                    if (out.size() > 1000000) std::abort();
                } catch (const Exception&) {
                }
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 2) {
        ExpandTemplates(data + 1, size - 1);
        return 0;
    }
    const fs::path package = Work() / "p.dp2";
    const fs::path out = Work() / "out";
    {
        std::ofstream f(package, std::ios::binary | std::ios::trunc);
        if (data[0] & 1) {
            static const std::string zeros(DesignRecordSize, '\0');
            f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        }
        f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    auto record = std::make_unique<TDesignRecord>();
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
        ExtractAttachedFiles(package.string(), (out / "index.html").string());
    } catch (const Exception&) {
    }
    // Nothing may land beside the output folder.
    for (const auto& e : fs::directory_iterator(Work()))
        if (e.path() != package && e.path() != out) std::abort();
    for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
    try {
        ReadPreviewPicture(package.string(), 100, 100);
    } catch (const Exception&) {
    }
    return 0;
}
