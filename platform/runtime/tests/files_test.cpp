/*
 * Runs the binary file, replacing file and delete functions against real files in a temporary
 * folder. InjectFileFault makes a chosen system operation fail, and IoError turns the raised
 * exception into a code and text that a table row can be compared with. Most tables share one
 * folder across their rows, so a row either restores its files or uses a name of its own. The
 * later fixture adds a folder outside the target names, whose content shows whether anything was
 * written through a link.
 */
#include "platform/runtime/files.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/tests/planted.h"
#include "platform/runtime/tests/temp_folder.h"
#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using RecordFiles = TempFolder;

// Runs f and gives the code and text of the EInOutError it raises; code -1 when it raises none.
std::pair<int, std::string> IoError(const std::function<void()>& f) {
    // Only EInOutError is caught; another exception type passes through and fails the test. The -1
    // stands apart from the codes expected of failures, so a row can also demand that nothing is
    // raised.
    try {
        f();
    } catch (const EInOutError& e) {
        return {e.ErrorCode, e.Message};
    }
    return {-1, ""};
}

TEST_F(RecordFiles, TestedOpenFailsQuietly) {
    Put("file", "x");
    ::mkdir((Dir + "folder").c_str(), 0777);
    // The three names fail for different reasons: no entry, a folder, and a path that runs through
    // a regular file.
    for (const std::string name : {"missing", "folder", "file/below"}) {
        TBinaryFile f;
        EXPECT_FALSE(f.OpenReadWrite(Dir + name)) << name;
        EXPECT_FALSE(f.IsOpen());
    }
    // The fault strikes the first open only, so the same call on the same file fails once and then
    // succeeds. This shows that a failed open leaves the object usable.
    InjectFileFault(FileOp::Open, 1, EACCES);
    TBinaryFile f;
    EXPECT_FALSE(f.OpenReadWrite(Dir + "file"));
    EXPECT_TRUE(f.OpenReadWrite(Dir + "file"));
}

TEST_F(RecordFiles, RecordsSizeAndEndOfFile) {
    TBinaryFile f;
    f.Create(Dir + "r");
    const char rec[3] = {'a', 'b', 'c'};
    // One record of 3 bytes and 2 loose bytes make a size of 5. RecordCount(3) gives 5 / 3 = 1, so
    // the incomplete record at the end is not counted.
    f.WriteRecords(rec, 3, 1);
    f.Write("de", 2);
    EXPECT_EQ(f.Size(), 5u);
    EXPECT_EQ(f.RecordCount(3), 1u);
    f.Close();

    ASSERT_TRUE(f.OpenReadWrite(Dir + "r"));
    char buf[3];
    f.ReadRecords(buf, 3, 1);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // After the first record 2 bytes remain, too few for a record of 3. The partial read must
    // raise code 100 instead of returning quietly.
    auto [code, text] = IoError([&] { f.ReadRecords(buf, 3, 1); });
    EXPECT_EQ(code, 100);
    EXPECT_EQ(text, "Read beyond end of file");
    f.Close();

    f.Create(Dir + "r");  // emptied
    EXPECT_EQ(f.Size(), 0u);
    f.Close();
    EXPECT_EQ(Get("r"), "");
}

TEST_F(RecordFiles, FailuresRaiseTheRuntimeCodes) {
    Put("file", "x");
    ::mkdir((Dir + "folder").c_str(), 0777);
    // Each row drives a new TBinaryFile until it raises. The first three fail on real folder
    // contents, the others on an injected fault or on a file that was never opened.
    const struct {
        const char* what;
        std::function<void(TBinaryFile&)> run;
        int code;
        const char* text;
    } cases[] = {
        {"create in a missing folder", [&](TBinaryFile& f) { f.Create(Dir + "none/x"); }, 3, "Path not found"},
        {"create through a file", [&](TBinaryFile& f) { f.Create(Dir + "file/x"); }, 3, "Path not found"},
        {"create over a folder", [&](TBinaryFile& f) { f.Create(Dir + "folder"); }, 5, "File access denied"},
        {"short write",
         [&](TBinaryFile& f) {
             f.Create(Dir + "w");
             // An error of 0 stands for a write that stores fewer bytes than asked without setting
             // an error. It must end in the same code 101 as ENOSPC in the next row.
             InjectFileFault(FileOp::Write, 1, 0);
             f.Write("abcd", 4);
         },
         101, "Disk full"},
        {"write without space",
         [&](TBinaryFile& f) {
             f.Create(Dir + "w");
             InjectFileFault(FileOp::Write, 1, ENOSPC);
             f.Write("abcd", 4);
         },
         101, "Disk full"},
        {"other write error",
         [&](TBinaryFile& f) {
             f.Create(Dir + "w");
             // EINVAL has no runtime code of its own here, so the system number is passed on and
             // the text is built from it.
             InjectFileFault(FileOp::Write, 1, EINVAL);
             f.Write("abcd", 4);
         },
         EINVAL, "I/O error 22"},
        {"read error",
         [&](TBinaryFile& f) {
             // A failed ASSERT inside the lambda leaves only the lambda. IoError then returns -1,
             // so the row's code check fails as well.
             ASSERT_TRUE(f.OpenReadWrite(Dir + "file"));
             InjectFileFault(FileOp::Read, 1, EACCES);
             char c;
             f.Read(&c, 1);
         },
         5, "File access denied"},
        {"close error",
         [&](TBinaryFile& f) {
             ASSERT_TRUE(f.OpenReadWrite(Dir + "file"));
             // A close can be the first call to report that data did not reach the disk, so Close
             // has to raise and not swallow the error.
             InjectFileFault(FileOp::Close, 1, ENOSPC);
             f.Close();
         },
         101, "Disk full"},
        {"read of a closed file",
         [&](TBinaryFile& f) {
             char c;
             f.Read(&c, 1);
         },
         103, "I/O error 103"},
    };
    for (const auto& c : cases) {
        TBinaryFile f;
        auto [code, text] = IoError([&] { c.run(f); });
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        // The faults are cleared while f still exists, so its destructor and the next row run
        // without them.
        ClearFileFaults();
    }
}

TEST_F(RecordFiles, CzechPathsReachTheSystemAsUtf8) {
    // The name is given to the program in code page 1250, while Get hands its UTF-8 literal
    // straight to the system. Finding the content there proves that the path was converted on the
    // way.
    const std::string name = "Ceník č.1.kvf"_cp;
    TBinaryFile f;
    f.Create(Dir + name);
    f.Write("x", 1);
    f.Close();
    EXPECT_EQ(Get("Ceník č.1.kvf"), "x");
    TReplacingFile r(Dir + name);
    r.Write("yz", 2);
    r.Commit();
    EXPECT_EQ(Get("Ceník č.1.kvf"), "yz");
}

TEST_F(RecordFiles, ReplacingWritesANewFileAndKeepsPermissions) {
    {
        TReplacingFile r(Dir + "new");
        r.Write("fresh", 5);
        r.Commit();
    }
    // No file stood at this name before, so a replacement must also work as a plain creation.
    EXPECT_EQ(Get("new"), "fresh");

    Put("old", "old content");
    ::chmod((Dir + "old").c_str(), 0640);
    {
        TReplacingFile r(Dir + "old");
        r.Write("replaced", 8);
        r.Commit();
    }
    EXPECT_EQ(Get("old"), "replaced");
    struct stat st;
    ASSERT_EQ(::stat((Dir + "old").c_str(), &st), 0);
    // The mask 07777 drops the file type bits and keeps the permissions. The content comes from a
    // new file, so 0640 can only be there if it was carried over from the old one.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"new", "old"}));
}

TEST_F(RecordFiles, CreateReplacingKeepsTheReplacedFilesPermissions) {
    Put("private.html", "old");
    ::chmod((Dir + "private.html").c_str(), 0600);
    ASSERT_EQ(::symlink("private.html", (Dir + "link.html").c_str()), 0);
    // With the mask fixed at 022, a new file asked for with 0666 gets 0666 & ~022 = 0644, whatever
    // mask the test was started with. The old mask is put back after the loop.
    const mode_t mask = ::umask(022);
    for (const char* name : {"private.html", "link.html", "new.html"}) {
        TBinaryFile f;
        f.CreateReplacing(Dir + name);
        f.Write("new", 3);
        f.Close();
    }
    ::umask(mask);
    // lstat looks at the entry itself. With stat, a link left in place would show the permissions
    // of its target and hide that it was not replaced. A missing entry gives 0, which matches none
    // of the expected modes.
    const auto mode = [&](const char* name) {
        struct stat st;
        return ::lstat((Dir + name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    EXPECT_EQ(mode("private.html"), 0600u);
    EXPECT_EQ(mode("link.html"), 0644u);  // a link has no bits of its own to give
    EXPECT_EQ(mode("new.html"), 0644u);
    EXPECT_EQ(Get("private.html"), "new");
}

// The previous file kept as a second name for it: whatever stands at a backup's name stays.
TEST_F(RecordFiles, ReplacingCanKeepThePreviousFileBesideTheNewOne) {
    // In the last row the identity passed in belongs to another file, so no backup may be made and
    // BackupPath stays empty.
    const struct {
        const char* what;
        const char* taken;  // a file, or "@" and a link, standing at "t~" beforehand
        bool keep;
        const char* backup;
    } cases[] = {
        {"free name", "", true, "t~"},
        {"a file at the name", "t~", true, "t~2"},
        {"a link at the name", "@t~", true, "t~2"},
        {"another file to keep", "", false, ""},
    };
    for (const auto& c : cases) {
        // Each row starts from an empty folder, since a backup left by the row before would push
        // the next one on to "t~2".
        fs::remove_all(Dir);
        fs::create_directory(Dir);
        Put("t", "previous");
        Put("elsewhere", "elsewhere");
        const std::string taken = c.taken;
        if (taken == "t~") Put("t~", "older backup");
        if (taken == "@t~") {
            ASSERT_EQ(::symlink("elsewhere", (Dir + "t~").c_str()), 0);
        }
        // The identity is taken before the replacement, because afterwards the name "t" stands for
        // the new file.
        const std::optional<TFileId> previous = FileIdOf(Dir + "t");
        ASSERT_TRUE(previous);
        {
            TReplacingFile r(Dir + "t", c.keep ? previous : FileIdOf(Dir + "elsewhere"));
            r.Write("next", 4);
            r.Commit();
            EXPECT_EQ(r.BackupPath(), c.keep ? Dir + c.backup : "") << c.what;
        }
        EXPECT_EQ(Get("t"), "next") << c.what;
        if (c.keep) {
            EXPECT_EQ(Get(c.backup), "previous") << c.what;
            EXPECT_EQ(FileIdOf(Dir + c.backup), previous) << c.what;  // the same file, not a copy
        }
        if (taken == "t~") {
            EXPECT_EQ(Get("t~"), "older backup") << c.what;
        }
        if (taken == "@t~") {
            EXPECT_TRUE(fs::is_symlink(Dir + "t~")) << c.what;
        }
        // "elsewhere" is the target of the planted link, so this fails if the backup was written
        // through "t~".
        EXPECT_EQ(Get("elsewhere"), "elsewhere") << c.what;
    }
}

TEST_F(RecordFiles, ABackupWhereHardLinksFailOrCannotBeMade) {
    // EPERM from link is how a file system without hard links answers, and the commit must then go
    // on by renaming. EACCES is a real refusal. In the last row the backup name already exists
    // when the rename fails, so it has to be taken away again.
    const struct {
        const char* what;
        FileOp op;
        int err;
        int code;  // 0: committed
        std::vector<std::string> names;
    } cases[] = {
        {"no hard links: the old file is renamed", FileOp::Link, EPERM, 0, {"t", "t~"}},
        {"link refused", FileOp::Link, EACCES, 5, {"t"}},
        {"rename after the link", FileOp::Rename, EACCES, 5, {"t"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(Dir);
        fs::create_directory(Dir);
        Put("t", "previous");
        InjectFileFault(c.op, 1, c.err);
        auto [code, text] = IoError([&] {
            TReplacingFile r(Dir + "t", FileIdOf(Dir + "t"));
            r.Write("next", 4);
            r.Commit();
        });
        ClearFileFaults();
        // The table writes success as 0, while IoError reports it as -1.
        EXPECT_EQ(code, c.code ? c.code : -1) << c.what;
        // A list holding just "t" shows that neither the backup name nor a temporary file was left
        // behind.
        EXPECT_EQ(Names(), c.names) << c.what;
        EXPECT_EQ(Get("t"), c.code ? "previous" : "next") << c.what;
        if (!c.code) {
            EXPECT_EQ(Get("t~"), "previous") << c.what;
        }
    }
}

TEST_F(RecordFiles, ABackupOfALongNameIsCutToFit) {
    // 251 letters and ".kvf" make 255 bytes, the usual limit for one name on Linux file systems.
    const std::string name = std::string(251, 'a') + ".kvf";  // as long as a name can be
    Put(name, "previous");
    TReplacingFile r(Dir + name, FileIdOf(Dir + name));
    r.Write("next", 4);
    r.Commit();
    // Adding "~" would give 256 bytes, so the last character makes room for it: ".kvf" becomes
    // ".kv~".
    EXPECT_EQ(r.BackupPath(), Dir + std::string(251, 'a') + ".kv~");
    EXPECT_EQ(Get(std::string(251, 'a') + ".kv~"), "previous");
    EXPECT_EQ(Get(name), "next");
}

TEST_F(RecordFiles, ReplacingFollowsALink) {
    Put("real", "old");
    ASSERT_EQ(::symlink("real", (Dir + "link").c_str()), 0);
    // Renaming onto "link" itself would turn the link into a regular file and leave "real" with
    // its old content. The replacement must therefore work on the link's target.
    TReplacingFile r(Dir + "link");
    r.Write("new", 3);
    r.Commit();
    EXPECT_TRUE(fs::is_symlink(Dir + "link"));
    EXPECT_EQ(Get("real"), "new");
}

TEST_F(RecordFiles, ReplacingWithoutCommitLeavesTheOldFile) {
    Put("old", "old content");
    {
        // The object leaves its block without Commit, so its destructor has to remove the
        // temporary file.
        TReplacingFile r(Dir + "old");
        r.Write("half", 4);
    }
    EXPECT_EQ(Get("old"), "old content");
    EXPECT_EQ(Names(), std::vector<std::string>{"old"});
}

// Every step of a replacement that can fail leaves the old file as it was and no temporary file.
TEST_F(RecordFiles, FailedReplacementKeepsTheOldFile) {
    // The third value says which call of the operation fails. For open, the first call tests the
    // target and the second creates the temporary file.
    const TFileFaultCase cases[] = {
        {"target not writable", FileOp::Open, 1, EACCES, 5},
        {"temporary file not creatable", FileOp::Open, 2, EACCES, 5},
        {"short first write", FileOp::Write, 1, 0, 101},
        {"short later write", FileOp::Write, 2, 0, 101},
        {"write error", FileOp::Write, 2, EIO, 1117},
        {"fsync", FileOp::Sync, 1, EIO, 1117},
        {"close", FileOp::Close, 1, ENOSPC, 101},
        {"rename", FileOp::Rename, 1, EACCES, 5},
    };
    const std::string old(5000, 'o');
    for (const auto& c : cases) {
        // The target is written anew for each row, so one failing row does not spoil the next.
        Put("target", old);
        InjectFileFault(c.op, c.nth, c.err);
        auto [code, text] = IoError([&] {
            TReplacingFile r(Dir + "target");
            r.Write("first", 5);
            // The temporary string lives until the end of the full expression, so its data stays
            // valid during the call.
            r.Write(std::string(10000, 'n').data(), 10000);
            r.Commit();
        });
        ClearFileFaults();
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(text, InOutErrorText(c.code)) << c.what;
        EXPECT_EQ(Get("target"), old) << c.what;
        EXPECT_EQ(Names(), std::vector<std::string>{"target"}) << c.what;
    }
}

TEST_F(RecordFiles, ReplacementRefusesWhatItCannotReplace) {
    Put("file", "x");
    ::mkdir((Dir + "folder").c_str(), 0777);
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"folder", 5},          // a folder in the file's place
        {"file/below", 3},      // a path through a regular file
        {"missing/below", 3},   // a folder that is not there
    };
    for (const auto& c : cases) {
        // The constructor alone must refuse these targets, before anything is written or
        // committed.
        auto [code, text] = IoError([&] { TReplacingFile r(Dir + c.name); });
        EXPECT_EQ(code, c.code) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(Dir + "folder"));
    EXPECT_EQ(Get("file"), "x");
    EXPECT_EQ(Names(), (std::vector<std::string>{"file", "folder"}));
}

class PlantedEntries : public TempFolder {
protected:
    void SetUp() override {
        // The base SetUp must run first, because it creates Dir and MakeOutside builds its folder
        // in there.
        TempFolder::SetUp();
        MakeOutside(Dir);
    }
    std::vector<std::string> Outside() const { return OutsideContent(Dir); }
};

// Creating anew in the place of what stands there: links are removed, never followed; a read-only
// file and a folder stay and refuse.
TEST_F(PlantedEntries, CreateReplacingNeverWritesThroughALink) {
    const struct {
        Planted kind;
        int code;  // -1: created
    } cases[] = {
        {Planted::Nothing, -1},      {Planted::File, -1},         {Planted::DanglingLink, -1},
        {Planted::LinkToFile, -1},   {Planted::LinkToFolder, -1}, {Planted::Pipe, -1},
        {Planted::ReadOnlyFile, 5},  {Planted::Folder, 5},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The names f0 to f7 keep the planted entries apart, so the folder need not be emptied
        // between rows.
        const std::string name = "f" + std::to_string(n++);
        ASSERT_TRUE(Plant(Dir, Dir + name, c.kind)) << name;
        auto [code, text] = IoError([&] {
            TBinaryFile f;
            // The entry has to be removed before the new file is opened. For the pipe this also
            // matters because opening one for writing normally waits until a reader appears.
            f.CreateReplacing(Dir + name);
            f.Write("new", 3);
            f.Close();
        });
        ClearFileFaults();
        EXPECT_EQ(code, c.code) << PlantedName(c.kind);
        if (c.code < 0) {
            // symlink_status does not follow links, so a link that is still there fails this check
            // even when it leads to a regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Dir + name))) << name;
            EXPECT_EQ(Get(name), "new") << name;
        } else if (c.kind == Planted::ReadOnlyFile) {
            EXPECT_EQ(Get(name), "old") << name;
        }
        // A single unchanged entry covers three mistakes: the victim overwritten, "new" created
        // through the dangling link, or a file placed in the linked folder.
        EXPECT_EQ(Outside(), std::vector<std::string>{"victim=victim"}) << name;
    }
}

// Create empties a file in place, but never through a link and never a file the user may not write.
TEST_F(PlantedEntries, CreateRefusesALinkAndAReadOnlyFile) {
    const Planted refused[] = {Planted::DanglingLink, Planted::LinkToFile, Planted::ReadOnlyFile};
    int n = 0;
    for (Planted kind : refused) {
        const std::string name = "f" + std::to_string(n++);
        ASSERT_TRUE(Plant(Dir, Dir + name, kind)) << name;
        auto [code, text] = IoError([&] {
            TBinaryFile f;
            f.Create(Dir + name);
        });
        ClearFileFaults();
        EXPECT_EQ(code, 5) << name;
        EXPECT_EQ(Outside(), std::vector<std::string>{"victim=victim"}) << name;
    }
    // "f2" is the third kind in the list, the read-only file, and its content must survive the
    // refused Create.
    EXPECT_EQ(Get("f2"), "old");
}

TEST_F(PlantedEntries, DeleteRefusesAReadOnlyFileAndRemovesALinkItself) {
    ASSERT_TRUE(Plant(Dir, Dir + "ro", Planted::ReadOnlyFile));
    // POSIX lets a file be unlinked whatever its own permission bits are, as the folder's bits
    // decide. The EACCES therefore has to come from a check of the file itself.
    EXPECT_EQ(DeleteFileEntry(Dir + "ro"), EACCES);
    EXPECT_EQ(Get("ro"), "old");
    ASSERT_TRUE(Plant(Dir, Dir + "link", Planted::LinkToFile));
    EXPECT_EQ(DeleteFileEntry(Dir + "link"), 0);
    EXPECT_EQ(Outside(), std::vector<std::string>{"victim=victim"});
    EXPECT_TRUE(MayWriteFile(Dir + "outside/victim"));
}

// A save that was killed leaves ".name.XXXXXXXX~"; the next replacement of name removes exactly those.
TEST_F(RecordFiles, CommitRemovesTheLeftoverTemporaryFilesOfItsTarget) {
    Put("shop.kvf", "old");
    const std::vector<std::string> removed = {".shop.kvf.0123abcd~", ".shop.kvf.ffffffff~"};
    // Each name misses the pattern in one point: seven digits, nine digits, capitals, no "~", no
    // leading dot, no dot before the digits, another target, and "g", which is not a hexadecimal
    // digit.
    const std::vector<std::string> kept = {
        ".shop.kvf.0123abc~",  ".shop.kvf.0123abcde~", ".shop.kvf.0123ABCD~", ".shop.kvf.0123abcd",
        "shop.kvf.0123abcd~",  ".shop.kvf0123abcd~",   ".other.kvf.0123abcd~", ".shop.kvf.0123abcg~",
    };
    for (const auto& name : removed) Put(name, "left");
    for (const auto& name : kept) Put(name, "mine");
    ::mkdir((Dir + ".shop.kvf.00000000~").c_str(), 0777);  // a folder is not the program's file
    // The link's name fits the pattern, but only regular files count as leftovers, so it must
    // stay.
    ASSERT_EQ(::symlink("shop.kvf", (Dir + ".shop.kvf.11111111~").c_str()), 0);

    TReplacingFile r(Dir + "shop.kvf");
    r.Write("new", 3);
    r.Commit();

    std::vector<std::string> expected = kept;
    expected.push_back("shop.kvf");
    expected.push_back(".shop.kvf.00000000~");
    expected.push_back(".shop.kvf.11111111~");
    // Names() returns a sorted list and vectors compare in order, so the expected names are sorted
    // too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Get("shop.kvf"), "new");
}

}  // namespace
