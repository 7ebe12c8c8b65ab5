#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Every unit test runs against the memory framebuffer and the virtual clock.
    setenv("QUORVANE_VIDEO", "headless", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
