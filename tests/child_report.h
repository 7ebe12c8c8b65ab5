// What a test's child process tells its parent besides the exit status. The child writes its
// words to a notes file (ChildNote, Failed, and every failed gtest assertion in the child) and its
// standard error to a file of its own. When the child has ended, the parent passes that standard
// error on to its own, adds how the child ended, and returns a ChildStatus: a status that compares
// as a number and shows the child's words wherever an assertion prints it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace childreport {

struct ChildStatus {
    int status = -1;
    std::string said;  // the child's notes and standard error, and how it ended

    operator int() const { return status; }
    friend bool operator==(const ChildStatus& s, int v) { return s.status == v; }
    friend void PrintTo(const ChildStatus& s, std::ostream* os) {
        *os << s.status;
        if (s.said.empty()) return;
        const bool newline = s.said.back() == '\n';
        *os << ", the child said:\n" << s.said.substr(0, s.said.size() - (newline ? 1 : 0));
    }
};

// The notes file of the child this process is ("" outside a child).
inline std::string& NotesPath() {
    static std::string path;
    return path;
}

// In a child: a line for the parent's failure message. Outside a child it goes to standard error.
inline void ChildNote(const std::string& text) {
    if (NotesPath().empty()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    std::ofstream(NotesPath(), std::ios::app) << text << '\n';
}

// In a child: `return Failed(12, "why")` ends the body with status 12 and says why.
inline int Failed(int status, const std::string& why) {
    ChildNote(why);
    return status;
}

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every failed assertion inside the child becomes a note.
class NoteFailures : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& r) override {
        if (!r.failed()) return;
        std::ostringstream line;
        line << (r.file_name() ? r.file_name() : "?") << ":" << r.line_number() << ": " << r.message();
        ChildNote(line.str());
    }
};

// The two files of one child, named before the fork and removed with the Report.
class Report {
public:
    Report() {
        static int n = 0;
        const std::string base = "qv_child_" + std::to_string(getpid()) + "_" + std::to_string(n++);
        notes_ = std::filesystem::temp_directory_path() / (base + ".notes");
        err_ = std::filesystem::temp_directory_path() / (base + ".err");
    }
    ~Report() {
        std::error_code ignored;
        std::filesystem::remove(notes_, ignored);
        std::filesystem::remove(err_, ignored);
    }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // In the child, first thing after the fork.
    void BeginInChild() const {
        NotesPath() = notes_.string();
        std::fflush(stderr);
        if (std::freopen(err_.c_str(), "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
        testing::UnitTest::GetInstance()->listeners().Append(new NoteFailures);
    }

    // In the parent, once waitpid gave wait_status: status as the helper counts it, with the words.
    ChildStatus Finish(int status, int wait_status) const {
        const std::string err = ReadText(err_);
        std::fputs(err.c_str(), stderr);  // what the child printed there, as if it had printed it here
        ChildStatus s{status, ReadText(notes_)};
        if (!err.empty()) s.said += "on standard error:\n" + err;
        if (WIFSIGNALED(wait_status))
            s.said += "ended by signal " + std::to_string(WTERMSIG(wait_status)) + " (" +
                      strsignal(WTERMSIG(wait_status)) + ")\n";
        return s;
    }

private:
    std::filesystem::path notes_, err_;
};

}  // namespace childreport
