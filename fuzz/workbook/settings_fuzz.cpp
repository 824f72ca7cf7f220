// Arbitrary bytes as a settings file: loading never fails, the coefficient texts it gives are parsed
// or refused cleanly, and storing writes exactly the record.
#include "fuzz_files.h"
#include "platform/runtime/errors.h"
#include "workbook/coefficients.h"
#include "workbook/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzfiles::AllowLongInputs(argc, argv, "-max_len=33000");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string in = fuzzfiles::TempPath("in.kvs");
    static const std::string out = fuzzfiles::TempPath("out.kvs");
    fuzzfiles::WriteFile(in, data, size);

    TSettings s;
    LoadSettings(s, in);
    const std::size_t covered = std::min(size, sizeof s);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&s);
    if (std::memcmp(bytes, data, covered) != 0) std::abort();
    static const std::vector<unsigned char> zeros(sizeof s);
    if (std::memcmp(bytes + covered, zeros.data(), sizeof s - covered) != 0) std::abort();
    if (fuzzfiles::ReadFile(in).size() != size) std::abort();  // not rewritten

    TCoefficientTable table;
    try {
        BuildCoefficientTable(table, s.Coefficients);
    } catch (const EConvertError&) {
    }

    StoreSettings(s, out);
    const std::string stored = fuzzfiles::ReadFile(out);
    if (stored.size() != sizeof s || std::memcmp(stored.data(), bytes, sizeof s) != 0) std::abort();
    return 0;
}
