// Build-time tool: draws the design's pictures and writes design packages from readable sources.
//   kalvero_dp2_writer picture preview|nopicture OUT.jpg
//   kalvero_dp2_writer package MANIFEST OUT.dp2 [ATTACHED FILE ...]   (the first one is the preview)
#include <cstdio>
#include <exception>
#include <string>

#include "export/block_file.h"
#include "tools/design_source.h"
#include "tools/design_writer.h"
#include "platform/runtime/text.h"
#include "tools/picture.h"

namespace {

// The status 2 marks wrong arguments; main returns 1 when the work itself failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: kalvero_dp2_writer picture preview|nopicture OUT.jpg\n"
                 "       kalvero_dp2_writer package MANIFEST OUT.dp2 [ATTACHED FILE ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::string(argv[1]) == "picture") {
            const std::string kind = argv[2];
            // Checked before the output is created, so a mistyped kind leaves no file behind.
            if (kind != "preview" && kind != "nopicture") return Usage();
            std::vector<uint8_t> jpeg = EncodeJpeg(kind == "preview" ? DrawPreview() : DrawNoPicture());
            TBlockFile out = TBlockFile::Create(Utf8ToCp1250(argv[3]));
            out.Write(jpeg.data(), jpeg.size());
            out.Close();
            return 0;
        }
        if (argc >= 4 && std::string(argv[1]) == "package") {
            // The sources are read completely before the package is created, so a mistake in them
            // is reported without touching OUT.dp2. The manifest path goes in unconverted, unlike
            // the paths handed to the writer.
            auto record = LoadDesignSource(argv[2]);
            TDesignPackageWriter writer(Utf8ToCp1250(argv[3]), *record);
            // Attachments keep the order of the arguments, and the path as given here becomes the
            // stored name. With argc equal to 4 the package holds the record alone.
            for (int i = 4; i < argc; ++i) writer.Attach(Utf8ToCp1250(argv[i]));
            writer.Close();
            return 0;
        }
        return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalvero_dp2_writer: %s\n", e.what());
        return 1;
    }
}
