// What every in-process test of the game starts from: the state the program starts with, in
// the working directory and with the environment the test program started with, the shell's
// button dispatcher installed as the program installs it at start-up, and fatal errors thrown as
// ProgramExit for the tests to catch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/shell/dispatch.h"
#include "core/shell/shell_state.h"
#include "core/state/exit.h"
#include "core/state/program_state.h"
#include "platform/system.h"
#include "ui/screen_state.h"

extern char** environ;

namespace {

using Environment = std::map<std::string, std::string>;

Environment CurrentEnvironment() {
    Environment env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    return env;
}

// Every layer from the top down, so that each releases what it holds of the layers below.
void ResetProgram() {
    ResetShellState();
    ResetScreenLayer();
    ResetProgramState();
    plat::ResetPlatform();
    InstallDispatcher();
    SetExitThrows(true);
}

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        cwd_ = std::filesystem::current_path();
        env_ = CurrentEnvironment();
    }

    void OnTestStart(const ::testing::TestInfo&) override {
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
        if (ec) std::abort();
        for (const auto& [name, value] : CurrentEnvironment())
            if (env_.find(name) == env_.end()) unsetenv(name.c_str());
        for (const auto& [name, value] : env_) setenv(name.c_str(), value.c_str(), 1);
        ResetProgram();
    }

private:
    std::filesystem::path cwd_;
    Environment env_;
};

class GameEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ResetProgram(); }
};

const auto* const kGameEnvironment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

const bool kListenerAppended = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

}  // namespace
