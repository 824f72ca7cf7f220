/*
 * Calls ApplyBulkChange directly on small vectors of rows, with no dialog involved. Parameterised
 * cases cover how folder and file name are joined, and single tests cover the length limit,
 * numeric comparison of groups and the combination of all three changes. The last tests establish
 * that a bad group text in an enabled column stops everything, while one in a disabled column is
 * not read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/bulk_change.h"
#include "dialogs/tests/test_rows.h"
#include "platform/runtime/errors.h"

namespace {

// A separator goes through the group change like other rows, so its group texts must be integers
// too; "0" parses and differs from the group being replaced.
TPriceItem Separator() {
    TPriceItem item = Row("0", "0");
    item.Type = SeparatorType;
    return item;
}

struct PathCase {
    std::string folder, oldPath, newPath;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.folder << "\" + \"" << c.oldPath << '"'; }

class PictureFolder : public testing::TestWithParam<PathCase> {};

TEST_P(PictureFolder, FolderTextIsPutBeforeTheFileName) {
    const PathCase& c = GetParam();
    // The second row has no picture, which checks in every case that a folder is not written into
    // an empty path.
    std::vector<TPriceItem> rows{Row("1", "1", c.oldPath), Row("1", "1", "")};
    TBulkChoices choices;
    choices.ChangePictureFolder = true;
    choices.PictureFolder = c.folder;
    ApplyBulkChange(rows, choices);
    EXPECT_EQ(rows[0].Picture.str(), c.newPath);
    EXPECT_EQ(rows[1].Picture.str(), "") << "an empty picture path stays empty";
}

// The folder is used exactly as given, so "/obr" without a trailing slash yields "/obra.jpg", and
// an empty folder leaves the bare file name. Slash, backslash and the drive colon each end the
// directory part: "C:a.jpg" reduces to "a.jpg".
INSTANTIATE_TEST_SUITE_P(Cases, PictureFolder, testing::Values(
    PathCase{"/obr/", "/x/a.jpg", "/obr/a.jpg"},
    PathCase{"/obr", "/x/a.jpg", "/obra.jpg"},
    PathCase{"", "/x/a.jpg", "a.jpg"},
    PathCase{"D:\\obr\\", "C:\\x\\a.jpg", "D:\\obr\\a.jpg"},
    PathCase{"D:\\obr", "C:\\x\\a.jpg", "D:\\obra.jpg"},
    PathCase{"", "C:a.jpg", "a.jpg"},
    PathCase{"/obr/", "a.jpg", "/obr/a.jpg"}));

// The old path has 207 characters and fits. The new one would have 102 + 200 + 4 = 306, so the
// last 51 are lost, the extension among them.
TEST(PictureFolderLength, NewPathIsCutTo255) {
    std::vector<TPriceItem> rows{Row("1", "1", "/x/" + std::string(200, 'n') + ".jpg")};
    TBulkChoices choices;
    choices.ChangePictureFolder = true;
    choices.PictureFolder = "/" + std::string(100, 'f') + "/";
    ApplyBulkChange(rows, choices);
    const std::string expected = (choices.PictureFolder + std::string(200, 'n') + ".jpg").substr(0, 255);
    EXPECT_EQ(rows[0].Picture.str(), expected);
}

// "3", "03" and " 3" all parse to 3 and become "7". The rows with 4 and 0 do not match and keep
// their texts.
TEST(GroupChange, ComparesNumbersAndWritesThePlainNumber) {
    std::vector<TPriceItem> rows{Row("3", "1"), Row("03", "1"), Row(" 3", "1"), Row("4", "1"), Separator(),
                                 Row("0", "1")};
    TBulkChoices choices;
    choices.ChangeMarginGroup = true;
    choices.MarginFrom = 3;
    choices.MarginTo = 7;
    ApplyBulkChange(rows, choices);
    const char* expected[] = {"7", "7", "7", "4", "0", "0"};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].MarginGroup.str(), expected[i]) << "row " << i;
}

// With from equal to to, matching rows are still written: "03" and "+3" both turn into "3", while
// "2" is left alone.
TEST(GroupChange, SameNumberOnBothSidesOnlyNormalisesTheText) {
    std::vector<TPriceItem> rows{Row("1", "03"), Row("1", "3"), Row("1", "+3"), Row("1", "2")};
    TBulkChoices choices;
    choices.ChangePromotionGroup = true;
    choices.PromotionFrom = 3;
    choices.PromotionTo = 3;
    ApplyBulkChange(rows, choices);
    const char* expected[] = {"3", "3", "3", "2"};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].PromotionGroup.str(), expected[i]) << "row " << i;
}

// Row 0 matches all the enabled changes. Row 1 matches only the promotion group, which shows that
// each group change selects rows by its own column.
TEST(GroupChange, StepsRunOneAfterAnother) {
    std::vector<TPriceItem> rows{Row("10", "5", "/a/p.gif"), Row("2", "5")};
    TBulkChoices choices;
    choices.ChangePictureFolder = true;
    choices.PictureFolder = "/b/";
    choices.ChangeMarginGroup = true;
    choices.MarginFrom = 10;
    choices.MarginTo = 1;
    choices.ChangePromotionGroup = true;
    choices.PromotionFrom = 5;
    choices.PromotionTo = 2;
    ApplyBulkChange(rows, choices);
    EXPECT_EQ(rows[0].Picture.str(), "/b/p.gif");
    EXPECT_EQ(rows[0].MarginGroup.str(), "1");
    EXPECT_EQ(rows[0].PromotionGroup.str(), "2");
    EXPECT_EQ(rows[1].MarginGroup.str(), "2");
    EXPECT_EQ(rows[1].PromotionGroup.str(), "2");
}

struct BadGroupCase {
    bool inMargin;
    std::string text;
};
void PrintTo(const BadGroupCase& c, std::ostream* os) { *os << (c.inMargin ? "margin" : "promotion") << " \"" << c.text << '"'; }

class BadGroup : public testing::TestWithParam<BadGroupCase> {};

// A bad group anywhere stops the command before any row changes, not half-way.
TEST_P(BadGroup, ChangesNothingAndRaisesTheIntegerMessage) {
    const BadGroupCase& c = GetParam();
    // The bad text goes into the last row, while the rows before it match every change. A check
    // made row by row during the writing would already have altered them.
    std::vector<TPriceItem> rows{Row("3", "3", "/x/a.jpg"), Row("3", "3"), Row("3", "3")};
    (c.inMargin ? rows[2].MarginGroup : rows[2].PromotionGroup) = c.text;
    const std::vector<TPriceItem> before = rows;
    TBulkChoices choices;
    choices.ChangePictureFolder = true;
    choices.PictureFolder = "/new/";
    // With both group changes enabled, a bad promotion text must also prevent the margin change,
    // although margins are written first.
    choices.ChangeMarginGroup = true;
    choices.MarginFrom = 3;
    choices.MarginTo = 4;
    choices.ChangePromotionGroup = true;
    choices.PromotionFrom = 3;
    choices.PromotionTo = 5;
    try {
        ApplyBulkChange(rows, choices);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'" + c.text + "' is not a valid integer value");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Picture.str(), before[i].Picture.str()) << "row " << i;
        EXPECT_EQ(rows[i].MarginGroup.str(), before[i].MarginGroup.str()) << "row " << i;
        EXPECT_EQ(rows[i].PromotionGroup.str(), before[i].PromotionGroup.str()) << "row " << i;
    }
}

// A trailing blank is rejected in "3 ", unlike the leading blank in " 3" that the comparison test
// accepts. Empty and fractional texts are refused as well.
INSTANTIATE_TEST_SUITE_P(Cases, BadGroup, testing::Values(
    BadGroupCase{false, ""}, BadGroupCase{true, ""}, BadGroupCase{true, "x"}, BadGroupCase{false, "3 "},
    BadGroupCase{false, "1.5"}));

TEST(BadGroupOfDisabledStep, IsNotRead) {
    std::vector<TPriceItem> rows{Row("3", ""), Row("x", "3")};
    TBulkChoices choices;
    choices.ChangeMarginGroup = false;
    choices.ChangePromotionGroup = true;
    choices.PromotionFrom = 3;
    choices.PromotionTo = 1;
    // The failed call changes nothing, so row 1 still has promotion group "3" when the second call
    // looks for it.
    EXPECT_THROW(ApplyBulkChange(rows, choices), EConvertError) << "the empty promotion group of row 0";
    // "2" is readable but does not match 3, so the next call succeeds and changes row 1 alone.
    rows[0].PromotionGroup = "2";
    ApplyBulkChange(rows, choices);  // the bad margin group is not read
    EXPECT_EQ(rows[1].PromotionGroup.str(), "1");
}

}  // namespace
