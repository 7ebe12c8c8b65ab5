// What every in-process test of the game starts from: the shell's button dispatcher installed,
// as the program installs it at start-up.
#include <gtest/gtest.h>

#include "core/shell/dispatch.h"

namespace {

class GameEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallDispatcher(); }
};

const auto* const kGameEnvironment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

}  // namespace
