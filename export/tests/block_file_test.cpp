/*
 * Checks that creating a block file through a symbolic link fails and leaves the link's target as
 * it was, while creating it on the file itself drops the old 100 bytes.
 */
#include "export/block_file.h"

#include <unistd.h>

#include "export/tests/test_support.h"

namespace {

using BlockFileTest = TempDirTest;

TEST_F(BlockFileTest, CreateEmptiesAFileButNeverWritesThroughALink) {
    WriteAll(Dir / "victim", Pattern(100));
    ASSERT_EQ(::symlink((Dir / "victim").c_str(), (Dir / "link").c_str()), 0);
    EXPECT_THROW(TBlockFile::Create(At("link")), EInOutError);
    EXPECT_EQ(ReadAll(Dir / "victim"), Pattern(100));

    TBlockFile file = TBlockFile::Create(At("victim"));
    file.Write("ab", 2);
    file.Close();
    EXPECT_EQ(ReadText(Dir / "victim"), "ab");
}

}  // namespace
