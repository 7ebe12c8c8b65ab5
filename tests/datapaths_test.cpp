// Where the animation and sound catalogues and the route files are looked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/state/datapaths.h"
#include "state_fixture.h"

namespace {

TEST(DataPaths, PrefixesFollowTheCataloguesFound) {
    struct Case {
        const char* what;
        bool in_anims, in_workdir;
        const char* anim;
        const char* sound;
    };
    for (const Case& c : {Case{"anims subdirectory", true, true, "ANIMS\\", ""},
                          Case{"working directory", false, true, "", ""},
                          Case{"neither: the media root", false, false, "D:\\", "D:\\"}}) {
        ScratchDir dir;
        if (c.in_anims) {
            ASSERT_EQ(mkdir("anims", 0755), 0);
            WriteBytes("anims/qvrn.ct4", {1});
        }
        if (c.in_workdir) WriteBytes("qvrn.ct4", {1});
        SetDataPaths();
        EXPECT_EQ(AnimPrefix, c.anim) << c.what;
        EXPECT_EQ(SoundPrefix, c.sound) << c.what;
        EXPECT_EQ(RoutePrefix, c.sound) << c.what;
        EXPECT_FALSE(WorkDir.empty());
        // The first three catalogues are always opened from the working directory.
        EXPECT_EQ(CatalogPath(0), "qvrn.ct1");
        EXPECT_EQ(CatalogPath(2), "qvrn.ct3");
        EXPECT_EQ(CatalogPath(3), std::string(c.anim) + "qvrn.ct4");
        EXPECT_EQ(CatalogPath(4), std::string(c.sound) + "qvrn.ct5");
    }
}

}  // namespace
