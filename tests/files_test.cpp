// DOS names on the host file system: case-blind lookup, data and media directories,
// wildcards and the in-process copy, delete and rename.
#include "platform/files.h"

#include <sys/stat.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using FilesTest = ScratchDirTest;

// The host file a resolved name stands for, or "" when it names none.
bool SameFile(const std::string& resolved, const std::string& expected) {
    std::error_code ec;
    // Compares the files themselves, not the spelling, since a resolved path may be relative or
    // absolute. The error code keeps equivalent from throwing when a path does not exist; the
    // answer is then false.
    return !resolved.empty() && fs::equivalent(resolved, expected, ec);
}

TEST_F(FilesTest, ReadLookupIgnoresCaseComponentByComponent) {
    Mkdir("Anims/Sub");
    Write("Anims/QVRN.CT4", "anim");
    Write("Anims/Sub/Title.Flc", "flc");
    const std::string cwd = plat::WorkingDirectory();
    // Slashes and backslashes both separate components, doubled ones count as one, and . and ..
    // are followed. An empty file field means the lookup must return an empty string, as it does
    // for a missing last component as well as a missing directory.
    struct Case { std::string name; std::string file; } cases[] = {
        {"anims\\qvrn.ct4", "Anims/QVRN.CT4"},
        {"ANIMS\\QVRN.ct4", "Anims/QVRN.CT4"},
        {"anims/qvrn.ct4", "Anims/QVRN.CT4"},
        {".\\anims\\..\\ANIMS\\.\\qvrn.ct4", "Anims/QVRN.CT4"},
        {"anims\\sub\\TITLE.FLC", "Anims/Sub/Title.Flc"},
        {"anims\\\\qvrn.ct4", "Anims/QVRN.CT4"},
        {cwd + "\\ANIMS\\qvrn.ct4", "Anims/QVRN.CT4"},  // absolute, as built from the working directory
        {"anims\\missing.dat", ""},
        {"nodir\\qvrn.ct4", ""},
        {"anims\\qvrn.ct4\\x", ""},  // a file is no directory
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string resolved = plat::ResolvePath(c.name, plat::Access::Read);
        if (c.file.empty())
            EXPECT_EQ(resolved, "") << c.name;
        else
            EXPECT_TRUE(SameFile(resolved, c.file)) << c.name << " -> " << resolved;
    }
    FILE* f = plat::OpenFile("ANIMS\\Qvrn.Ct4", "rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    // The buffer is zeroed and longer than the four bytes read, so it ends in a null for the
    // string comparison below.
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 4u);
    EXPECT_STREQ(buf, "anim");
    fclose(f);
    // On Linux fopen can open a directory for reading and fail only at the first read, so OpenFile
    // has to refuse it itself.
    EXPECT_EQ(plat::OpenFile("anims", "rb"), nullptr);  // a directory does not open as a file
}

TEST_F(FilesTest, WriteLookupKeepsExistingSpellingElseTheGivenName) {
    Mkdir("PBEM_OUT");
    Write("SavGame3.DAT", "old");
    EXPECT_EQ(plat::ResolvePath("savgame3.dat", plat::Access::Write), "SavGame3.DAT");
    // For writing, a name that does not exist yet is a valid result: the directory takes its
    // spelling from the disk and the new file keeps the one given. The result is empty when the
    // directory is missing or the name has a drive letter.
    EXPECT_EQ(plat::ResolvePath("pbem_out\\Afri0102.hst", plat::Access::Write), "PBEM_OUT/Afri0102.hst");
    EXPECT_EQ(plat::ResolvePath("nodir\\x.dat", plat::Access::Write), "");
    EXPECT_EQ(plat::ResolvePath("D:\\x.dat", plat::Access::Write), "");

    FILE* f = plat::OpenFile("SAVGAME3.DAT", "wb");
    ASSERT_NE(f, nullptr);
    fputs("new", f);
    fclose(f);
    EXPECT_EQ(Read("SavGame3.DAT"), "new");
    // There is still one save file, so opening it under another case did not create a second
    // beside it. The listing is in byte order, capitals first, and no_data comes from the fixture.
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"PBEM_OUT", "SavGame3.DAT", "no_data"}));
}

TEST_F(FilesTest, DataDirectoryServesReadsButNeverWrites) {
    Mkdir("data/ANIMS");
    Write("data/PAL.PAL", "data");
    Write("data/ANIMS/QVRN.CT4", "anims");
    setenv("QUORVANE_DATA", (root_ / "data").c_str(), 1);
    EXPECT_EQ(plat::DataDirectory(), (root_ / "data").string());
    Mkdir("work");
    // The new working directory is empty, so whatever the reads below find must come from the data
    // directory.
    fs::current_path("work");
    const std::string cwd = plat::WorkingDirectory();

    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::FileExists("pal.pal"));
    EXPECT_EQ(plat::FileSize("pal.pal"), 4);
    ASSERT_TRUE(plat::ReadWholeFile("pal.pal", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "data");
    EXPECT_TRUE(plat::FileExists("anims\\qvrn.ct4"));
    EXPECT_TRUE(plat::FileExists(cwd + "\\ANIMS\\QVRN.CT4"));  // absolute inside the working directory
    Write("../data/SHAPES.DAT", "shapes");
    Mkdir("shapes.dat");  // a directory here does not hide the data file
    EXPECT_TRUE(SameFile(plat::ResolvePath("shapes.dat", plat::Access::Read), "../data/SHAPES.DAT"));
    // Removed again so that the listing at the end of the test can be empty.
    fs::remove("shapes.dat");
    EXPECT_FALSE(plat::FileExists("nothing.dat"));
    EXPECT_EQ(plat::FileSize("nothing.dat"), -1);

    // Writes, in-place updates and deletions stay in the working directory.
    EXPECT_EQ(plat::ResolvePath("pal.pal", plat::Access::Write), "pal.pal");
    // Mode r+b needs an existing file, and as an update is a write, the copy in the data directory
    // does not count as one.
    EXPECT_EQ(plat::OpenFile("pal.pal", "r+b"), nullptr);
    EXPECT_FALSE(plat::RemoveFile("pal.pal"));
    EXPECT_FALSE(plat::RenameFile("pal.pal", "other.pal"));
    // From here the working directory has its own pal.pal, which hides the data file from reads
    // until it is removed.
    ASSERT_TRUE(plat::WriteWholeFile("pal.pal", "mine", 4));
    EXPECT_EQ(Read("pal.pal"), "mine");
    ASSERT_TRUE(plat::ReadWholeFile("PAL.PAL", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "mine");  // the working directory comes first
    EXPECT_TRUE(plat::RemoveFile("PAL.pal"));
    EXPECT_EQ(Read("../data/PAL.PAL"), "data");
    EXPECT_EQ(Listing("."), std::vector<std::string>{});
}

TEST_F(FilesTest, DriveNamesMapToTheMediaDirectory) {
    Mkdir("media");
    // One file in each of the media, data and working directories, so each lookup shows which
    // directory was searched.
    Write("media/QVRN.CT4", "media");
    Write("no_data/QVRN.CT5", "data");
    Write("qvrn.ct9", "cwd");

    setenv("QUORVANE_MEDIA", (root_ / "media").c_str(), 1);
    EXPECT_TRUE(SameFile(plat::ResolvePath("D:\\qvrn.ct4", plat::Access::Read), "media/QVRN.CT4"));
    // The drive letter does not matter, nor does a missing backslash after the colon.
    EXPECT_TRUE(SameFile(plat::ResolvePath("e:QVRN.ct4", plat::Access::Read), "media/QVRN.CT4"));
    EXPECT_EQ(plat::ResolvePath("D:\\qvrn.ct5", plat::Access::Read), "");  // the media directory only
    EXPECT_EQ(plat::ResolvePath("D:\\qvrn.ct9", plat::Access::Read), "");

    unsetenv("QUORVANE_MEDIA");
    // With no media directory set, drive names fall back to the data directory, which the fixture
    // has pointed at no_data.
    EXPECT_EQ(plat::MediaDirectory(), plat::DataDirectory());
    EXPECT_TRUE(SameFile(plat::ResolvePath("D:\\qvrn.ct5", plat::Access::Read), "no_data/QVRN.CT5"));
}

TEST(FilesWildcard, MatchesAsTheDosDirectorySearch) {
    struct Case { const char* pattern; const char* name; bool match; } cases[] = {
        {"*.*", "README", true},       {"*.*", "a.b", true},
        {"*", "savgame1.dat", true},   {"*.dat", "SAVGAME1.DAT", true},
        {"*.pl?", "AFRI.PL1", true},   {"*.pl?", "afri.pl", true},
        {"*.pl?", "afri.pl12", false}, {"*.pl?", "afri.hst", false},
        {"*.pl?", "afripl1", false},   {"*.PL?", "x.pl8", true},
        {"????0102.hst", "AFRI0102.HST", true}, {"????0102.hst", "AFR0102.HST", false},
        {"????0102.hst", "AFRIC0102.HST", false}, {"????0102.hst", "AFRI0103.HST", false},
        {"savgame?.dat", "savgame3.dat", true}, {"savgame?.dat", "savgame.dat", true},
        {"savgame?.dat", "savgame10.dat", false}, {"*.hst", "x.hst.bak", false},
        {"a*b*c", "aXXbYYc", true},   {"a*b*c", "aXXbYY", false},
        {"junk", "JUNK", true},       {"junk", "junk2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(FilesTest, FindFilesListsMatchingFilesSortedIgnoringCase) {
    for (const char* name : {"b.pl1", "A.PL2", "c.PL3", "d.txt", "PBEM_OUT/x.pl1", "PBEM_OUT/Y.PL2"}) {
        // This runs for both names in PBEM_OUT, so the second call finds the directory already
        // there.
        if (std::string(name).find('/') != std::string::npos) Mkdir("PBEM_OUT");
        Write(name, name);
    }
    Mkdir("e.pl4");  // directories are not listed
    EXPECT_EQ(plat::FindFiles("*.pl?"), (std::vector<std::string>{"A.PL2", "b.pl1", "c.PL3"}));
    // Byte order would put Y before x; the sort ignores case. Names come back without their
    // directory.
    EXPECT_EQ(plat::FindFiles("pbem_out\\*.PL?"), (std::vector<std::string>{"x.pl1", "Y.PL2"}));
    EXPECT_EQ(plat::FindFiles("*.*"), (std::vector<std::string>{"A.PL2", "b.pl1", "c.PL3", "d.txt"}));
    EXPECT_EQ(plat::FindFiles("missing\\*.*"), std::vector<std::string>{});
}

TEST_F(FilesTest, RemoveFilesDeletesByPattern) {
    Mkdir("PBEM_OUT");
    for (const char* name : {"AFRI.PL1", "egyp.pl2", "CRET.PL", "keep.hst", "PBEM_OUT/x.pl1"}) Write(name, "x");
    // The three are AFRI.PL1, egyp.pl2 and CRET.PL, whose missing last character the question mark
    // allows. The search does not enter PBEM_OUT, so x.pl1 stays for the call further down.
    EXPECT_EQ(plat::RemoveFiles("*.pl?"), 3);
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"PBEM_OUT", "keep.hst", "no_data"}));
    EXPECT_EQ(plat::RemoveFiles("*.pl?"), 0);
    EXPECT_EQ(plat::RemoveFiles("pbem_out\\*.PL?"), 1);
    EXPECT_EQ(Listing("PBEM_OUT"), std::vector<std::string>{});
    EXPECT_TRUE(plat::RemoveFile("KEEP.HST"));
    EXPECT_FALSE(plat::RemoveFile("keep.hst"));
}

TEST_F(FilesTest, RenameNeverReplacesAnExistingFile) {
    Mkdir("PBEM_OUT");
    Write("a.dat", "A");
    Write("b.dat", "B");
    // The target has to be looked up ignoring case before renaming: on a case-sensitive disk a
    // plain rename would leave B.DAT beside b.dat, and with the exact name it would silently
    // replace b.dat.
    EXPECT_FALSE(plat::RenameFile("a.dat", "B.DAT"));  // exists under another case
    EXPECT_FALSE(plat::RenameFile("a.dat", "b.dat"));
    EXPECT_EQ(Read("a.dat"), "A");
    EXPECT_EQ(Read("b.dat"), "B");
    EXPECT_TRUE(plat::RenameFile("A.DAT", "c.dat"));
    EXPECT_FALSE(Exists("a.dat"));
    EXPECT_EQ(Read("c.dat"), "A");
    EXPECT_TRUE(plat::RenameFile("c.dat", "pbem_out\\c.dat"));
    EXPECT_EQ(Read("PBEM_OUT/c.dat"), "A");
    EXPECT_FALSE(plat::RenameFile("missing.dat", "d.dat"));
    // A failed rename must leave the source in place; b.dat is read again below.
    EXPECT_FALSE(plat::RenameFile("b.dat", "nodir\\b.dat"));
    EXPECT_EQ(Read("b.dat"), "B");
}

TEST_F(FilesTest, CopyReplacesTheTargetThroughATemporaryFile) {
    std::string big(200000, '\0');
    // Each byte depends on its position, starting 7, 38, 69, and the cast keeps the low eight
    // bits, zeros included. A copy that stops at a null or loses a byte does not compare equal.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    Write("SAVGAMEA.DAT", big);
    Write("savgameb.dat", "old");
    // The copy goes into a new file that takes the old one's place, so the mode has to be carried
    // over; without that the target would end up with the temporary file's permissions.
    chmod("savgameb.dat", 0640);

    EXPECT_TRUE(plat::CopyFile("savgamea.dat", "SAVGAMEB.DAT"));
    EXPECT_EQ(Read("savgameb.dat"), big);
    struct stat st;
    ASSERT_EQ(stat("savgameb.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
    // Neither a temporary file nor a second spelling of savgameb.dat may remain.
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"SAVGAMEA.DAT", "no_data", "savgameb.dat"}));

    EXPECT_FALSE(plat::CopyFile("missing.dat", "savgameb.dat"));
    EXPECT_EQ(Read("savgameb.dat"), big);
    EXPECT_FALSE(plat::CopyFile("savgamea.dat", "nodir\\trade_1.dat"));
    EXPECT_TRUE(plat::CopyFile("savgamea.dat", "trade_1.dat"));
    EXPECT_EQ(Read("trade_1.dat"), big);
    EXPECT_EQ(Listing(".").size(), 4u);
}

TEST_F(FilesTest, NamesAreNeverHandedToAShell) {
    Write("a.dat", "A");
    // These names hold shell syntax that would create a pwned file if a shell ever ran them. They
    // must be taken literally, as must the pattern below, which matches nothing.
    EXPECT_TRUE(plat::CopyFile("a.dat", "x;touch pwned"));
    EXPECT_TRUE(plat::CopyFile("a.dat", "$(touch pwned2)"));
    EXPECT_EQ(plat::RemoveFiles("*;touch pwned3"), 0);
    EXPECT_EQ(Read("x;touch pwned"), "A");
    EXPECT_FALSE(Exists("pwned"));
    EXPECT_FALSE(Exists("pwned2"));
    EXPECT_FALSE(Exists("pwned3"));
}

TEST_F(FilesTest, WriteWholeFileReplacesOrLeavesTheTargetAlone) {
    ASSERT_TRUE(plat::WriteWholeFile("QVRN.CFG", "\x01\x02\x03\x04\x05\x06", 6));
    EXPECT_EQ(Read("QVRN.CFG"), "\x01\x02\x03\x04\x05\x06");
    ASSERT_TRUE(plat::WriteWholeFile("qvrn.cfg", "ab", 2));
    // The new contents are shorter than the old six bytes, and nothing of the old tail may
    // survive.
    EXPECT_EQ(Read("QVRN.CFG"), "ab");
    // A null pointer is accepted when the size is 0 and gives an empty file.
    ASSERT_TRUE(plat::WriteWholeFile("empty.dat", nullptr, 0));
    EXPECT_EQ(plat::FileSize("empty.dat"), 0);
    EXPECT_FALSE(plat::WriteWholeFile("nodir\\x.dat", "ab", 2));
    Mkdir("sub");
    EXPECT_FALSE(plat::WriteWholeFile("SUB", "ab", 2));  // a directory is not replaced
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"QVRN.CFG", "empty.dat", "no_data", "sub"}));
    // The refused write must not leave its temporary file inside the directory either.
    EXPECT_EQ(Listing("sub"), std::vector<std::string>{});
}

// A write that does not wait for the disk still replaces the target whole or leaves it alone:
// a new file through a temporary file, an old one by swapping it with a spare that then holds
// the old contents for the next write. The spare goes at exit or with the stale files.
TEST_F(FilesTest, UnsyncedWritesReplaceOrLeaveTheTargetAloneAlike) {
    const plat::WriteSync unsynced = plat::WriteSync::kUnsynced;
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "a longer first", 14, unsynced));
    // There was no old file to swap with, so the first write leaves no spare.
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"no_data", "savgamea.dat"}));
    ASSERT_TRUE(plat::WriteWholeFile("SAVGAMEA.DAT", "second", 6, unsynced));
    EXPECT_EQ(Read(".savgamea.dat.qvswap"), "a longer first");
    // The spare being reused holds 14 bytes and the new text 5, so it has to be cut to length or
    // the target would read as third followed by old text.
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "third", 5, unsynced));
    EXPECT_EQ(Read("savgamea.dat"), "third");
    EXPECT_EQ(Read(".savgamea.dat.qvswap"), "second");
    std::filesystem::permissions(root_ / "savgamea.dat", std::filesystem::perms(0640));
    // The swap turns the spare into the live file, so the spare must be given the target's current
    // mode first; otherwise the 0640 set just above would be lost.
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "fourth", 6, unsynced));
    EXPECT_EQ(std::filesystem::status(root_ / "savgamea.dat").permissions(), std::filesystem::perms(0640));
    EXPECT_FALSE(plat::WriteWholeFile("nodir\\x.dat", "ab", 2, unsynced));
    Mkdir("sub");
    EXPECT_FALSE(plat::WriteWholeFile("SUB", "ab", 2, unsynced));
    EXPECT_EQ(Listing("."), (std::vector<std::string>{".savgamea.dat.qvswap", "no_data", "savgamea.dat", "sub"}));
    EXPECT_EQ(Listing("sub"), std::vector<std::string>{});
    plat::RemoveSpareFiles();
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"no_data", "savgamea.dat", "sub"}));
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "fifth", 5, unsynced));
    // The spare that the write above left counts as stale by its name and is the one file removed;
    // the target itself matches the pattern but stays.
    EXPECT_EQ(plat::RemoveStaleTempFiles({"savgam*.dat"}), 1);
    EXPECT_EQ(Read("savgamea.dat"), "fifth");
    plat::RemoveSpareFiles();
}

// A link, a file with a second name, or a spare name taken by something else: replaced through
// a temporary file as before, and whatever else holds the old contents keeps them.
TEST_F(FilesTest, UnsyncedWritesSwapOnlyPlainFilesWithOneName) {
    const plat::WriteSync unsynced = plat::WriteSync::kUnsynced;
    Write("kept.dat", "kept");
    std::filesystem::create_symlink(root_ / "kept.dat", root_ / "link.dat");
    // The link itself is replaced by a plain file; following it would have overwritten kept.dat.
    ASSERT_TRUE(plat::WriteWholeFile("link.dat", "new", 3, unsynced));
    EXPECT_FALSE(std::filesystem::is_symlink(root_ / "link.dat"));
    EXPECT_EQ(Read("link.dat"), "new");
    EXPECT_EQ(Read("kept.dat"), "kept");
    // Both names now share one file. Swapping it away as the spare would let the next write change
    // kept.dat through its other name.
    std::filesystem::create_hard_link(root_ / "kept.dat", root_ / "twin.dat");
    ASSERT_TRUE(plat::WriteWholeFile("twin.dat", "other", 5, unsynced));
    EXPECT_EQ(Read("twin.dat"), "other");
    EXPECT_EQ(Read("kept.dat"), "kept");
    Write("own.dat", "own");
    // The spare's name is taken by a link to kept.dat, so writing the new contents into it would
    // destroy that file. The link is left as it is and still shows in the listing.
    std::filesystem::create_symlink(root_ / "kept.dat", root_ / ".own.dat.qvswap");
    ASSERT_TRUE(plat::WriteWholeFile("own.dat", "mine", 4, unsynced));
    EXPECT_EQ(Read("own.dat"), "mine");
    EXPECT_EQ(Read("kept.dat"), "kept");
    EXPECT_EQ(Listing("."), (std::vector<std::string>{".own.dat.qvswap", "kept.dat", "link.dat", "no_data", "own.dat", "twin.dat"}));
    plat::RemoveSpareFiles();
}

// A spare another writer holds is left to it: the write goes through a temporary file.
TEST_F(FilesTest, UnsyncedWritesLeaveASpareInUseAlone) {
    const plat::WriteSync unsynced = plat::WriteSync::kUnsynced;
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "first", 5, unsynced));
    // The second write creates the spare, which now holds first.
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "second", 6, unsynced));
    const int held = open((root_ / ".savgamea.dat.qvswap").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock belongs to the opened file, not to the process, so this lock also shuts out a
    // descriptor that the write opens in the same program.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "third", 5, unsynced));
    EXPECT_EQ(Read("savgamea.dat"), "third");
    EXPECT_EQ(Read(".savgamea.dat.qvswap"), "first");
    // Closing the descriptor releases the lock, so the next write swaps again and the spare takes
    // third, the contents it replaced.
    close(held);
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "fourth", 6, unsynced));
    EXPECT_EQ(Read("savgamea.dat"), "fourth");
    EXPECT_EQ(Read(".savgamea.dat.qvswap"), "third");
    plat::RemoveSpareFiles();
}

TEST_F(FilesTest, OnlyTheWritersOwnStaleTemporaryFilesAreRemoved) {
    // A temporary name is a dot, the target's name, a dot and exactly six letters or digits. The
    // first two fit; the others fail by a tail of three or five characters, a target outside the
    // patterns, no leading dot, or a hyphen in the tail.
    for (const char* name : {".savgamea.dat.Ab3dE9", ".QVRN.CFG.x0x0x0", ".savgameb.dat.tmp", ".savgamea.dat.Ab3dE", ".notes.txt.Ab3dE9",
                             "savgamea.dat.Ab3dE9", ".savgamea.dat.Ab-dE9"})
        Write(name, "partial");
    // The name fits in every part, but a directory is not removed.
    Mkdir(".savgame1.dat.ABCDEF");
    // Patterns are matched ignoring case, so qvrn.cfg also covers the file left for QVRN.CFG.
    EXPECT_EQ(plat::RemoveStaleTempFiles({"savgam*.dat", "qvrn.cfg"}), 2);
    EXPECT_EQ(Listing("."), (std::vector<std::string>{".notes.txt.Ab3dE9", ".savgame1.dat.ABCDEF", ".savgamea.dat.Ab-dE9",
                                                      ".savgamea.dat.Ab3dE", ".savgameb.dat.tmp", "no_data",
                                                      "savgamea.dat.Ab3dE9"}));
    // A finished write leaves nothing of its own behind.
    ASSERT_TRUE(plat::WriteWholeFile("savgamea.dat", "whole", 5));
    EXPECT_EQ(plat::RemoveStaleTempFiles({"savgam*.dat"}), 0);
}

TEST_F(FilesTest, DirectoriesAndTheWorkingDirectory) {
    EXPECT_EQ(plat::WorkingDirectory(), root_.string());
    // Other tests append a backslash and a name to this path, so it must not end in a separator.
    EXPECT_NE(plat::WorkingDirectory().back(), '/');
    EXPECT_FALSE(plat::DirectoryExists("pbem_out"));
    EXPECT_TRUE(plat::MakeDirectory("PBEM_OUT"));
    EXPECT_TRUE(plat::DirectoryExists("pbem_out"));
    EXPECT_TRUE(plat::MakeDirectory("pbem_out"));  // already there: the same directory
    EXPECT_TRUE(plat::MakeDirectory("pbem_out\\PBEMCOPY"));
    EXPECT_TRUE(plat::DirectoryExists("PBEM_OUT\\pbemcopy"));
    // Just the last component is created; a missing parent makes the call fail.
    EXPECT_FALSE(plat::MakeDirectory("nodir\\sub"));
    Write("file.dat", "x");
    EXPECT_FALSE(plat::DirectoryExists("FILE.DAT"));
    // An existing directory counts as success, but a plain file of that name does not.
    EXPECT_FALSE(plat::MakeDirectory("file.dat"));
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"PBEM_OUT", "file.dat", "no_data"}));
}

}  // namespace
