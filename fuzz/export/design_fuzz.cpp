// The design package reader on arbitrary bytes: the record, the walk of the attached files, their
// extraction and the preview's decoding. Byte 0 chooses whether a zero design record comes first
// (so the input describes the attached files) or the input is the whole package.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "export/design_reader.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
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
        ReadPreviewPicture(package.string());
    } catch (const Exception&) {
    }
    return 0;
}
