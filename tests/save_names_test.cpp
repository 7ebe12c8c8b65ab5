// The start-up pass over the working directory that gives game files their own names back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/save_names.h"
#include "core/savefile.h"
#include "platform/files.h"
#include "state_fixture.h"

namespace {

void WriteNamed(const std::string& file, const char* own) {
    std::memset(FileName, 0, sizeof FileName);
    std::snprintf(FileName, sizeof FileName, "%s", own);
    ASSERT_TRUE(WriteGameFile(file, "mail"));
}

TEST(SaveNames, FilesGetTheirStoredNamesBack) {
    ScratchDir dir;
    SetUpSmallGame(4);
    WriteNamed("attach01.dat", "AFRC0305.pl1");  // a mail program's name
    WriteNamed("savgame3.dat", "EGYP0305.pl9");  // never touched
    WriteNamed("ILLY0305.PL3", "ILLY0305.pl3");  // already its name, ignoring case
    WriteNamed("nocrc.dat", "CRET0305.pl5");
    std::vector<uint8_t> b = ReadBytes("nocrc.dat");
    b[300] ^= 1;
    WriteBytes("nocrc.dat", b);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(RepairSaveFileNames());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "attach01.dat was renamed to AFRC0305.pl1\n");
    EXPECT_TRUE(plat::FileExists("AFRC0305.pl1"));
    EXPECT_TRUE(plat::FileExists("savgame3.dat"));
    EXPECT_TRUE(plat::FileExists("nocrc.dat"));

    // A rename that cannot be done: the target exists already.
    WriteNamed("other.dat", "AFRC0305.pl1");
    WriteNamed("third.dat", "AFRC0305.pl1");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(RepairSaveFileNames());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to rename other.dat to AFRC0305.pl1\nUnable to rename third.dat to AFRC0305.pl1\n"
              "To correct the above problems - refer to the manual\n");
}

}  // namespace
