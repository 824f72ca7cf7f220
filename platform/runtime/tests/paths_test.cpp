/*
 * Tests the splitting of paths on plain texts and the file and folder calls on a real temporary
 * folder. Names go in as code page 1250 and are cross-checked in UTF-8 through the standard
 * library, so a missing conversion shows up. The current folder belongs to the whole process, so
 * the disk fixture saves and restores it.
 */
#include "platform/runtime/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/runtime/text.h"

// The last separator of any of the three kinds decides, however they are mixed. Folder and name
// joined together give the path back, as in "C:" and "sroub.jpg".
TEST(Paths, NameAndFolderOfAPath) {
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"C:\\Obrazky\\sroub.jpg", "sroub.jpg", "C:\\Obrazky\\"},
        {"/home/eva/cenik.kvf", "cenik.kvf", "/home/eva/"},
        {"C:sroub.jpg", "sroub.jpg", "C:"},
        {"sroub.jpg", "sroub.jpg", ""},
        {"obr/", "", "obr/"},
        {"a\\b/c", "c", "a\\b/"},
        {"a/b\\c", "c", "a/b\\"},
        {"..\\..\\etc\\passwd", "passwd", "..\\..\\etc\\"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    }
}

namespace {

// A fresh folder, entered by its cp1250 name; the old current folder is restored afterwards.
class PathsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        old = std::filesystem::current_path();
        // mkdtemp writes the final name into this buffer, so it must be a writable array.
        char tmpl[] = "/tmp/kalvero-paths-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
    }
    void TearDown() override {
        // A test may end inside the temporary tree, so the process has to leave it before it is
        // deleted.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path old;
    std::string root;  // ASCII, so the same in both encodings
};

}  // namespace

TEST_F(PathsOnDisk, CzechNamesReachTheFileSystemAsUtf8) {
    const std::string dir = root + "/" + "Složka"_cp;
    EXPECT_FALSE(DirectoryExists(dir));
    EXPECT_TRUE(CreateDir(dir));
    EXPECT_FALSE(CreateDir(dir));  // already there
    EXPECT_TRUE(DirectoryExists(dir));
    EXPECT_FALSE(FileExists(dir));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Složka"));

    const std::string file = dir + "/" + "ceník.kvf"_cp;
    EXPECT_FALSE(FileExists(file));
    std::FILE* f = std::fopen((root + "/Složka/ceník.kvf").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(CreateDir(file + "/pod"));  // through a regular file

    EXPECT_TRUE(SetCurrentDir(dir));
    // The name comes back converted to code page 1250, equal to the text that was passed in.
    EXPECT_EQ(GetCurrentDir(), dir);
    EXPECT_TRUE(FileExists("ceník.kvf"_cp));  // relative to the current folder

    EXPECT_FALSE(DeleteFile(dir));  // a folder is no file
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    // Deleting a file that is already gone counts as a failure.
    EXPECT_FALSE(DeleteFile(file));
}

TEST_F(PathsOnDisk, MissingAndEmptyPaths) {
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_FALSE(CreateDir(""));
    EXPECT_FALSE(DeleteFile(""));
    EXPECT_FALSE(SetCurrentDir(""));
    EXPECT_FALSE(SetCurrentDir(root + "/none"));
    EXPECT_FALSE(CreateDir(root + "/none/sub"));
    EXPECT_TRUE(SetCurrentDir("/"));
    // The root keeps its '/', the one path that cannot do without it.
    EXPECT_EQ(GetCurrentDir(), "/");
}
