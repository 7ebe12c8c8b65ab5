// The headless backend: a memory framebuffer, a virtual clock and input read from a script.
//
// QUORVANE_INPUT names the script. One command a line; '#' starts a comment:
//   click X Y      left click at (X, Y)        rclick X Y   right click
//   move X Y       move the mouse without a click
//   key CODE       one key, as a number (27, 13, 8, 24, 32..126) or a single character in quotes ('a')
//   text WORD...   the characters of the rest of the line as keys
//   wait MS        let MS milliseconds of virtual time pass before the next line
//   shot NAME.png  write the visible page as a PNG (relative to QUORVANE_SHOT_DIR, else the cwd)
//   sleeping       from the start, waits and shots also run while the program sleeps (plat::Delay),
//                  so that a shot can catch an animation between two frames
// A click is gated so that press-and-release waits see it: once current, the next poll sees the
// button up at (X, Y), the next three see it down there, the one after sees it up, and only then
// does the next line become current.
//
// Watchdog: when the program keeps polling for input for QUORVANE_WATCHDOG_MS (default 600000) of
// virtual time without the script moving on, a delay, or a change of the visible page, the
// backend writes "watchdog.png" and ends the process with status 3, so no test can hang.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/system.h"

namespace plat {
namespace {

enum class Cmd { Click, RightClick, Move, Key, Wait, Shot };

struct Line {
    Cmd cmd;
    int a = 0, b = 0;
    std::string text;
    int source_line = 0;
};

struct Script {
    std::vector<Line> lines;
    size_t next = 0;
    int click_phase = 0;           // polls seen by the current click
    uint64_t wait_until_us = 0;    // for the current wait line
    bool wait_started = false;
    bool run_while_sleeping = false;  // the script said "sleeping"
};

// Everything the backend keeps, as a process starts with it.
struct State {
    uint64_t virtual_us = 0;
    uint64_t last_progress_us = 0;
    Script script;
    int mouse_x = 320, mouse_y = 240;
    bool loaded = false;        // the script has been read
    int64_t watchdog_us = -1;   // QUORVANE_WATCHDOG_MS, read at the first check
};
State g;

[[noreturn]] void ScriptError(const std::string& message) {
    std::fprintf(stderr, "headless input: %s\n", message.c_str());
    std::exit(3);
}

int ParseKey(const std::string& word, int source_line) {
    if (word.size() == 3 && word.front() == '\'' && word.back() == '\'') return static_cast<unsigned char>(word[1]);
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || v <= 0 || v > 255)
        ScriptError("line " + std::to_string(source_line) + ": bad key '" + word + "'");
    return static_cast<int>(v);
}

void LoadScript() {
    g.loaded = true;
    const std::string path = Env("QUORVANE_INPUT");
    if (path.empty()) return;
    std::ifstream in(path);
    if (!in) ScriptError("cannot read " + path);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string cmd;
        if (!(words >> cmd)) continue;
        Line line;
        line.source_line = number;
        auto need_xy = [&](Cmd c) {
            line.cmd = c;
            if (!(words >> line.a >> line.b)) ScriptError("line " + std::to_string(number) + ": needs X Y");
        };
        if (cmd == "click") {
            need_xy(Cmd::Click);
        } else if (cmd == "rclick") {
            need_xy(Cmd::RightClick);
        } else if (cmd == "move") {
            need_xy(Cmd::Move);
        } else if (cmd == "key") {
            std::string w;
            words >> w;
            line.cmd = Cmd::Key;
            line.a = ParseKey(w, number);
        } else if (cmd == "text") {
            std::string rest;
            std::getline(words, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            for (char c : rest) {
                Line k;
                k.cmd = Cmd::Key;
                k.a = static_cast<unsigned char>(c);
                k.source_line = number;
                g.script.lines.push_back(k);
            }
            continue;
        } else if (cmd == "sleeping") {
            g.script.run_while_sleeping = true;
            continue;
        } else if (cmd == "wait") {
            line.cmd = Cmd::Wait;
            if (!(words >> line.a) || line.a < 0) ScriptError("line " + std::to_string(number) + ": needs MS");
        } else if (cmd == "shot") {
            line.cmd = Cmd::Shot;
            if (!(words >> line.text)) ScriptError("line " + std::to_string(number) + ": needs a file name");
        } else {
            ScriptError("line " + std::to_string(number) + ": unknown command '" + cmd + "'");
        }
        g.script.lines.push_back(line);
    }
}

std::string ShotPath(const std::string& name) {
    const std::string dir = Env("QUORVANE_SHOT_DIR");
    return dir.empty() ? name : dir + "/" + name;
}

void Advance() {
    ++g.script.next;
    g.script.click_phase = 0;
    g.script.wait_started = false;
    g.last_progress_us = g.virtual_us;
}

// Runs the lines that need no poll to complete (shots, moves, finished waits).
void RunImmediateLines() {
    while (g.script.next < g.script.lines.size()) {
        Line& line = g.script.lines[g.script.next];
        if (line.cmd == Cmd::Shot) {
            if (!WriteScreenPng(ShotPath(line.text))) ScriptError("cannot write " + line.text);
            Advance();
        } else if (line.cmd == Cmd::Move) {
            g.mouse_x = line.a;
            g.mouse_y = line.b;
            Advance();
        } else if (line.cmd == Cmd::Wait) {
            if (!g.script.wait_started) {
                g.script.wait_started = true;
                g.script.wait_until_us = g.virtual_us + static_cast<uint64_t>(line.a) * 1000;
            }
            if (g.virtual_us < g.script.wait_until_us) return;
            Advance();
        } else {
            return;
        }
    }
}

void CheckWatchdog() {
    if (g.watchdog_us < 0) {
        const std::string v = Env("QUORVANE_WATCHDOG_MS");
        g.watchdog_us = static_cast<int64_t>((v.empty() ? 600000ull : std::strtoull(v.c_str(), nullptr, 10)) * 1000ull);
    }
    const uint64_t limit_us = static_cast<uint64_t>(g.watchdog_us);
    const bool waiting_on_script =
        g.script.next < g.script.lines.size() && g.script.lines[g.script.next].cmd == Cmd::Wait;
    if (waiting_on_script || g.virtual_us - g.last_progress_us < limit_us) return;
    WriteScreenPng(ShotPath("watchdog.png"));
    if (g.script.next >= g.script.lines.size())
        std::fprintf(stderr, "headless input: script used up and the program still waits for input"
                             " (screen written to watchdog.png)\n");
    else
        std::fprintf(stderr, "headless input: the program does not take line %d of the script"
                             " (screen written to watchdog.png)\n",
                     g.script.lines[g.script.next].source_line);
    std::exit(3);
}

// Every poll costs a millisecond of virtual time, so loops that poll while watching the clock end.
void PollTick() {
    if (!g.loaded) LoadScript();
    g.virtual_us += 1000;
    RunImmediateLines();
    CheckWatchdog();
}

bool Open() {
    if (!g.loaded) LoadScript();
    return true;
}

void Close() {}

void PollMouse(int* x, int* y, int* buttons) {
    PollTick();
    *buttons = 0;
    if (g.script.next < g.script.lines.size()) {
        const Line& line = g.script.lines[g.script.next];
        if (line.cmd == Cmd::Click || line.cmd == Cmd::RightClick) {
            g.mouse_x = line.a;
            g.mouse_y = line.b;
            const int phase = g.script.click_phase++;
            if (phase >= 1 && phase <= 3) *buttons = line.cmd == Cmd::Click ? 1 : 2;
            if (phase >= 4) Advance();
        }
    }
    *x = g.mouse_x;
    *y = g.mouse_y;
}

int ReadKey() {
    PollTick();
    if (g.script.next < g.script.lines.size()) {
        const Line& line = g.script.lines[g.script.next];
        if (line.cmd == Cmd::Key) {
            const int code = line.a;
            Advance();
            return code;
        }
    }
    return 0;
}

uint64_t NowUs() { return g.virtual_us; }
void SleepUs(uint64_t us) {
    g.virtual_us += us;
    if (g.loaded && g.script.run_while_sleeping) RunImmediateLines();
}

void WarpMouse(int x, int y) {
    g.mouse_x = x;
    g.mouse_y = y;
}

// No present: nothing shows a headless frame (shots read the page itself), so none is made.
const detail::BackendOps kHeadless = {"headless", Open,   Close,   nullptr,   PollMouse,
                                      ReadKey,    NowUs,  SleepUs, WarpMouse, true};

}  // namespace

namespace detail {
const BackendOps& HeadlessOps() { return kHeadless; }
void NotifyProgress() { g.last_progress_us = g.virtual_us; }
void ResetHeadless() { g = State{}; }
}  // namespace detail

}  // namespace plat
