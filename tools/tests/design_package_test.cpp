// The design package that the build writes from resources/design/kalvero, read back by the export.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "export/design_reader.h"
#include "export/expand.h"
#include "export/tests/export_inputs.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"
#include "tools/design_source.h"

namespace fs = std::filesystem;

namespace {

// Runs the lines together with no separator, so a search can also match text that crosses from one
// line to the next. The caller answers for count not passing the end of the array.
std::string Joined(const ShortString* lines, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += lines[i].str();
    return s;
}

TEST(ShippedDesign, ReadsWithItsPreviewAndFiles) {
    TDesignPackageReader reader(KALVERO_DESIGN_PACKAGE);
    auto record = std::make_unique<TDesignRecord>();
    reader.ReadRecord(*record);
    EXPECT_EQ(Cp1250ToUtf8(record->Name.str()), "Kalvero – základní");
    EXPECT_EQ(record->MaxProductLen, 40);
    EXPECT_EQ(record->ColumnSwitchable[0], 0);
    EXPECT_EQ(record->ColumnSwitchable[3], 1);
    std::vector<std::string> names;
    for (const TAttachedFile& f : reader.AttachedFiles()) names.push_back(f.BaseName);
    EXPECT_EQ(names, (std::vector<std::string>{"preview.jpg", "default.jpg", "styl.css"}));

    // The preview is read from the package by path, apart from the reader above. The assertion
    // stops the test before an empty optional would be dereferenced.
    std::optional<TDecodedPicture> preview = ReadPreviewPicture(KALVERO_DESIGN_PACKAGE, 100, 100);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->Width, 100);
    EXPECT_EQ(preview->Height, 100);
}

TEST(ShippedDesign, TemplatesExpandIntoACataloguePage) {
    // The separator is set before anything is parsed or formatted: the coefficient text "*1,21"
    // and the expected price "121,00" both use a decimal comma.
    FormatSettings().DecimalSeparator = ',';
    TExportInputs in;
    // Points at the record that the next line fills, so the templates read from the package are
    // seen through it.
    const TDesignRecord* design = in.Design.get();
    ReadDesignRecord(KALVERO_DESIGN_PACKAGE, *in.Design);
    // Starts at 1 because entry 0 is the label of group 0, not the name of a promotion.
    for (int k = 1; k <= 5; ++k) in.Settings->PromotionNames[k] = "akce " + std::to_string(k);
    in.Settings->ExportCurrency = "Kč"_cp;
    // Text 0 belongs to margin group 1. The row's price of 100 becomes 100 x 1,21 = 121,00, while
    // the other groups would leave it at 100,00.
    const std::string texts[10] = {"*1,21", "*1", "*1", "*1", "*1", "*1", "*1", "*1", "*1", "*1"};
    BuildCoefficientTable(in.Coefficients, std::span<const std::string, 10>(texts));
    in.Items = {PriceRow(1, "Monitor", "LCD", "100", "1", "2")};
    in.RowList = {0};
    in.Sheets = {"Monitory"};
    in.State.PageNumber = 1;
    in.State.FirstPageName = "main0.html";
    // Taken last, when the design, coefficients, rows and page state all have their values.
    const TExpandContext context = in.ExpandContext();

    std::string body;
    for (const ShortString& line : design->ItemBlock) AppendExpanded(body, context, line.str());
    // The expanded text is in code page 1250 and this literal in UTF-8, so the text is converted
    // before the search; the checks below look for plain ASCII and need no conversion.
    EXPECT_NE(Cp1250ToUtf8(body).find("<font color=\"#C00000\">121,00 Kč</font>"), std::string::npos) << body;
    EXPECT_NE(body.find("Monitor"), std::string::npos);
    EXPECT_NE(body.find("default.jpg"), std::string::npos);
    EXPECT_EQ(body.find('$'), std::string::npos);

    std::string entry;
    for (const ShortString& line : design->EntryPage) AppendExpanded(entry, context, line.str());
    EXPECT_NE(entry.find("<FRAME SRC=\"main0.html\""), std::string::npos) << entry;
    EXPECT_NE(entry.find("menu.html"), std::string::npos);

    EXPECT_NE(ExpandPlaceholders(context, design->MenuEntry.str()).find("main1.html\">Monitory"), std::string::npos);
    EXPECT_NE(Joined(design->PageHeadA, 100).find("styl.css"), std::string::npos);
}

// Each test gets a folder of its own process, so test programs running side by side don't
// overwrite each other's sources. TearDown empties it again for the next test in the same process.
class DesignSource : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() / ("kalvero-design-source-" + std::to_string(::getpid()));
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a load reads it. Writing a name again replaces the earlier content.
    void Write(const std::string& name, const std::string& text) { std::ofstream(Dir / name) << text; }
    std::string Manifest() const { return (Dir / "design.txt").string(); }
    fs::path Dir;
};

TEST_F(DesignSource, TemplateFilesFillTheirBlocksLineByLine) {
    Write("design.txt", "Name = Zkouška\nColor2 = red\nColumnSwitchable = 1 0 1 0 1\nMaxPriceLen = -3\nMenuEnd = end.html\n");
    Write("end.html", "a$X\r\n\nč\n");
    auto record = LoadDesignSource(Manifest());
    EXPECT_EQ(record->Name.str(), "Zkouška"_cp);
    EXPECT_EQ(record->Colors[2].str(), "red");
    EXPECT_EQ(record->ColumnSwitchable[1], 0);
    EXPECT_EQ(record->ColumnSwitchable[2], 1);
    EXPECT_EQ(record->MaxPriceLen, -3);
    EXPECT_EQ(record->MenuEnd[0].str(), "a$X");
    EXPECT_EQ(record->MenuEnd[1].str(), "");
    EXPECT_EQ(record->MenuEnd[2].str(), "č"_cp);
    EXPECT_EQ(record->MenuEnd[3].Len, 0);
}

TEST_F(DesignSource, MistakesInTheSourcesAreReported) {
    const std::pair<std::string, std::string> cases[] = {
        {"PageEnd = two.html\n", "PageEnd holds 1 lines"},
        {"MenuEnd = long.html\n", "at most 255"},
        {"Colour1 = red\n", "unknown key"},
        {"MaxTypeLen = 1x\n", "not a number"},
        {"ColumnSwitchable = 1 1\n", "five switches"},
        {"MenuEnd = missing.html\n", "cannot be opened"},
    };
    Write("two.html", "a\nb\n");
    // One character more than a ShortString holds. The load has to refuse it, where
    // ShortString::assign would silently drop the last one.
    Write("long.html", std::string(256, 'x') + "\n");
    for (const auto& [manifest, message] : cases) {
        Write("design.txt", manifest);
        try {
            LoadDesignSource(Manifest());
            // Reached when the load accepts the manifest. The failure doesn't end the loop, so the
            // remaining cases still run.
            ADD_FAILURE() << manifest;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
