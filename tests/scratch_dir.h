// A fresh temporary directory that becomes the working directory for one test, with helpers
// to make files in it. The previous working directory and the data/media settings come back
// afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = std::filesystem::canonical(tmpl);
        std::filesystem::current_path(root_);
        for (const char* var : {"QUORVANE_DATA", "QUORVANE_MEDIA"}) {
            const char* v = getenv(var);
            saved_env_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        // No test depends on the build's data set unless it points there itself.
        Mkdir("no_data");
        setenv("QUORVANE_DATA", (root_ / "no_data").c_str(), 1);
        unsetenv("QUORVANE_MEDIA");
    }

    void TearDown() override {
        const char* vars[] = {"QUORVANE_DATA", "QUORVANE_MEDIA"};
        for (size_t i = 0; i < saved_env_.size(); ++i) {
            if (saved_env_[i]) setenv(vars[i], saved_env_[i]->c_str(), 1);
            else unsetenv(vars[i]);
        }
        std::filesystem::current_path(old_cwd_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Relative paths are relative to the scratch directory (the working directory).
    static void Write(const std::string& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary);
        out << content;
        ASSERT_TRUE(out.good()) << path;
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Mkdir(const std::string& path) { std::filesystem::create_directories(path); }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    // Every entry of a directory, to check that nothing (such as a temporary file) was left over.
    static std::vector<std::string> Listing(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root_;

private:
    std::filesystem::path old_cwd_;
    std::vector<std::optional<std::string>> saved_env_;
};
