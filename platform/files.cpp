// DOS-style file names on the host file system.
//
// A DOS name is split at backslashes (and slashes) into components, and each component is looked
// up in its directory ignoring case. Everything here runs in-process: no name a caller passes is
// ever handed to a command interpreter.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#ifndef QUORVANE_DEFAULT_DATA_DIR
#define QUORVANE_DEFAULT_DATA_DIR "data"
#endif

namespace plat {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool LessIgnoreCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // names differing only in case keep a fixed order
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Join(const std::string& base, const std::string& comp) {
    if (base.empty()) return comp;
    if (base.back() == '/') return base + comp;
    return base + "/" + comp;
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool PathExists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> SplitComponents(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (IsSeparator(c)) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// How a DOS name is anchored.
enum class Anchor { Working, Root, Media };

struct ParsedName {
    bool valid = false;
    Anchor anchor = Anchor::Working;
    std::vector<std::string> comps;
};

ParsedName Parse(const std::string& dos_name) {
    ParsedName p;
    if (dos_name.empty() || dos_name.find('\0') != std::string::npos) return p;
    std::string rest = dos_name;
    unsigned char first = static_cast<unsigned char>(dos_name[0]);
    if (dos_name.size() >= 2 && dos_name[1] == ':' && ((first | 0x20) >= 'a' && (first | 0x20) <= 'z')) {
        p.anchor = Anchor::Media;
        rest = dos_name.substr(2);
    } else if (IsSeparator(dos_name[0])) {
        p.anchor = Anchor::Root;
    }
    p.comps = SplitComponents(rest);
    p.valid = !p.comps.empty() || p.anchor != Anchor::Working;
    return p;
}

// The spelling on disk of `comp` inside `dir` ("" is the working directory), ignoring case.
// An exact match wins; among several case variants the first in a fixed order is taken.
bool MatchComponent(const std::string& dir, const std::string& comp, std::string* found) {
    if (PathExists(Join(dir, comp))) {
        *found = comp;
        return true;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return false;
    bool have = false;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (EqualsIgnoreCase(name, comp) && (!have || name < *found)) {
            *found = name;
            have = true;
        }
    }
    closedir(d);
    return have;
}

// Walks `comps` below `base`. Every directory on the way must exist; the last component must
// exist unless keep_missing_last, when its given spelling is kept. "" when the walk fails.
std::string Walk(const std::string& base, const std::vector<std::string>& comps, bool keep_missing_last) {
    std::string path = base;
    for (size_t i = 0; i < comps.size(); ++i) {
        const std::string& comp = comps[i];
        bool last = i + 1 == comps.size();
        if (comp == ".") {
            // stays where it is
        } else if (comp == "..") {
            path = Join(path, "..");
        } else {
            std::string found;
            if (MatchComponent(path, comp, &found))
                path = Join(path, found);
            else if (last && keep_missing_last)
                path = Join(path, comp);
            else
                return "";
        }
        if (!last && !IsDirectory(path.empty() ? "." : path)) return "";
    }
    return path.empty() ? "." : path;
}

std::string AnchorBase(Anchor anchor) {
    switch (anchor) {
        case Anchor::Working: return "";
        case Anchor::Root: return "/";
        case Anchor::Media: return MediaDirectory();
    }
    return "";
}

// An absolute name inside the working directory: the components below it, for the data
// directory fallback. Empty when the name lies elsewhere.
std::vector<std::string> BelowWorkingDirectory(const std::vector<std::string>& comps) {
    std::vector<std::string> cwd = SplitComponents(WorkingDirectory());
    if (comps.size() <= cwd.size() || !std::equal(cwd.begin(), cwd.end(), comps.begin())) return {};
    return std::vector<std::string>(comps.begin() + static_cast<std::ptrdiff_t>(cwd.size()), comps.end());
}

// An existing directory named by a DOS name (working directory, absolute or media); no data
// directory fallback, since directories are where the program writes.
std::string ResolveDirectory(const std::string& dos_dir) {
    ParsedName p = Parse(dos_dir);
    if (!p.valid) return "";
    if (p.anchor == Anchor::Media && MediaDirectory().empty()) return "";
    std::string path = Walk(AnchorBase(p.anchor), p.comps, false);
    if (path.empty() || !IsDirectory(path)) return "";
    return path;
}

// Splits a pattern into its directory part (may be empty) and its last component.
void SplitPattern(const std::string& pattern, std::string* dir, std::string* name) {
    size_t cut = pattern.find_last_of("\\/");
    if (cut == std::string::npos) {
        // "D:*.dat" names the media directory
        if (pattern.size() >= 2 && pattern[1] == ':') {
            *dir = pattern.substr(0, 2);
            *name = pattern.substr(2);
        } else {
            dir->clear();
            *name = pattern;
        }
        return;
    }
    *dir = pattern.substr(0, cut + 1);
    *name = pattern.substr(cut + 1);
}

// Flushes a directory's entries ("" the working directory).
bool SyncDirectory(const std::string& dir) {
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a directory
    close(fd);
    return ok;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The directory part of a host path, with its trailing separator ("" for the working directory).
std::string DirectoryOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

// The mode a new file for `target` gets: the target's own, or what the umask leaves.
mode_t ModeFor(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Fills a new temporary file beside `target` (a host path), synced to the disk unless told
// otherwise; its host path in *tmp_out. The temporary file is removed on any failure.
bool FillTempFile(const std::string& target, const std::function<bool(int)>& fill, std::string* tmp_out,
                  WriteSync sync = WriteSync::kSynced) {
    if (target.empty()) return false;
    const std::string dir = DirectoryOf(target);
    const std::string base = target.substr(dir.size());
    if (base.empty()) return false;
    std::string tmp = dir + "." + base + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return false;

    bool ok = fchmod(fd, ModeFor(target)) == 0;
    ok = ok && fill(fd);
    // On the disk before any rename: a power cut leaves the old file or the new one, never an
    // empty one.
    const bool synced = sync == WriteSync::kSynced;
    ok = ok && (!synced || fsync(fd) == 0);
    if (close(fd) != 0) ok = false;
    ok = ok && (!synced || SyncDirectory(dir));
    if (!ok) unlink(tmp.c_str());
    if (ok) *tmp_out = tmp;
    return ok;
}

// Renames `from` over `to` (host paths in one directory) with the rename itself on the disk
// unless told otherwise.
bool RenameOver(const std::string& from, const std::string& to, WriteSync sync = WriteSync::kSynced) {
    return rename(from.c_str(), to.c_str()) == 0 && (sync != WriteSync::kSynced || SyncDirectory(DirectoryOf(to)));
}

// The spare files still on the disk, each a host path; removed when the program ends.
// Never destroyed: the removal at exit runs after the static objects are gone.
std::vector<std::string>& Spares() {
    static auto* spares = new std::vector<std::string>;
    return *spares;
}

void KeepSpare(const std::string& spare) {
    static const bool registered = std::atexit(RemoveSpareFiles) == 0;
    (void)registered;
    if (std::find(Spares().begin(), Spares().end(), spare) == Spares().end()) Spares().push_back(spare);
}

void ForgetSpare(const std::string& spare) { std::erase(Spares(), spare); }

bool PlainSingleFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 1; }

enum class SpareWrite { kDone, kFailed, kUnusable };

// Replaces `target` through a spare file beside it (the writers' hidden name with "qvswap"),
// filled and then swapped with the target in one step: the target is the old file or the new
// one, never a part, and the old one becomes the spare of the next write, so that a file
// written again and again costs neither a new file nor a deleted one. Unusable where the
// target or the spare is not a plain file with one name or the file system cannot swap; the
// target is untouched then.
SpareWrite ReplaceThroughSpare(const std::string& target, const std::function<bool(int)>& fill) {
    const std::string dir = DirectoryOf(target);
    const std::string base = target.substr(dir.size());
    struct stat st;
    if (base.empty() || lstat(target.c_str(), &st) != 0 || !PlainSingleFile(st)) return SpareWrite::kUnusable;
    const std::string spare = dir + "." + base + ".qvswap";
    const int fd = open(spare.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return SpareWrite::kUnusable;
    // Held until the swap: a second writer of the same file (another program in this directory)
    // finds the spare taken, or, when it opened the spare before a swap, no longer under its name,
    // and goes through a temporary file of its own.
    struct stat own, named;
    if (fstat(fd, &own) != 0 || !PlainSingleFile(own) || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        lstat(spare.c_str(), &named) != 0 || named.st_ino != own.st_ino || named.st_dev != own.st_dev) {
        close(fd);
        return SpareWrite::kUnusable;
    }
    bool ok = fchmod(fd, st.st_mode & 07777) == 0 && fill(fd);
    const off_t end = ok ? lseek(fd, 0, SEEK_CUR) : -1;
    ok = ok && end >= 0 && ftruncate(fd, end) == 0;
    if (ok && renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        KeepSpare(spare);
        return close(fd) == 0 ? SpareWrite::kDone : SpareWrite::kFailed;
    }
    const bool cannot_swap = ok && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP);
    unlink(spare.c_str());
    close(fd);
    ForgetSpare(spare);
    return cannot_swap ? SpareWrite::kUnusable : SpareWrite::kFailed;
}

// Replaces `target` (a host path) by what `fill` writes into a temporary file beside it.
// The temporary file is removed on any failure, and the target is untouched then.
bool ReplaceThroughTemp(const std::string& target, const std::function<bool(int)>& fill,
                        WriteSync sync = WriteSync::kSynced) {
    if (sync == WriteSync::kUnsynced) {
        const SpareWrite spare = ReplaceThroughSpare(target, fill);
        if (spare != SpareWrite::kUnusable) return spare == SpareWrite::kDone;
    }
    std::string tmp;
    if (!FillTempFile(target, fill, &tmp, sync)) return false;
    if (RenameOver(tmp, target, sync)) return true;
    unlink(tmp.c_str());
    return false;
}

// The temporary name ReplaceThroughTemp gives a file: "." + name + "." + six letters or digits.
bool IsTempNameOf(const std::string& temp, const std::string& pattern) {
    const size_t n = temp.size();
    if (n < 9 || temp[0] != '.' || temp[n - 7] != '.') return false;
    for (size_t i = n - 6; i < n; ++i)
        if (!std::isalnum(static_cast<unsigned char>(temp[i]))) return false;
    return WildcardMatch(pattern, temp.substr(1, n - 8));
}

// Renames without ever replacing an existing target.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // The file system cannot rename without replacing: a hard link fails on an existing target.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0;
    if (errno == EEXIST) return false;
    if (PathExists(to)) return false;
    return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string WorkingDirectory() {
    std::vector<char> buf(256);
    for (;;) {
        if (getcwd(buf.data(), buf.size()) != nullptr) return StripTrailingSlashes(buf.data());
        if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
        buf.resize(buf.size() * 2);
    }
}

std::string DataDirectory() {
    const char* env = getenv("QUORVANE_DATA");
    if (env != nullptr && env[0] != '\0') return StripTrailingSlashes(env);
    return StripTrailingSlashes(QUORVANE_DEFAULT_DATA_DIR);
}

std::string MediaDirectory() {
    const char* env = getenv("QUORVANE_MEDIA");
    if (env != nullptr && env[0] != '\0') return StripTrailingSlashes(env);
    return DataDirectory();
}

std::string ResolvePath(const std::string& dos_name, Access access) {
    ParsedName p = Parse(dos_name);
    if (!p.valid) return "";
    if (access == Access::Write) {
        // Nothing is ever written to the media drive or the data directory.
        if (p.anchor == Anchor::Media) return "";
        return Walk(AnchorBase(p.anchor), p.comps, true);
    }
    if (p.anchor == Anchor::Media) {
        if (MediaDirectory().empty()) return "";
        return Walk(MediaDirectory(), p.comps, false);
    }
    // A directory of that name in the working directory does not hide a file in the data directory.
    std::string path = Walk(AnchorBase(p.anchor), p.comps, false);
    if (!path.empty() && (IsRegularFile(path) || !IsDirectory(path))) return path;

    std::vector<std::string> rel = p.anchor == Anchor::Working ? p.comps : BelowWorkingDirectory(p.comps);
    std::string data = DataDirectory();
    std::string in_data = (rel.empty() || data.empty()) ? "" : Walk(data, rel, false);
    return in_data.empty() ? path : in_data;
}

FILE* OpenFile(const std::string& dos_name, const char* mode) {
    if (mode == nullptr || mode[0] == '\0') return nullptr;
    bool read_only = mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
    std::string path = ResolvePath(dos_name, read_only ? Access::Read : Access::Write);
    if (path.empty()) return nullptr;
    if (read_only && !IsRegularFile(path)) return nullptr;
    return std::fopen(path.c_str(), mode);
}

bool FileExists(const std::string& dos_name) {
    std::string path = ResolvePath(dos_name, Access::Read);
    return !path.empty() && IsRegularFile(path);
}

int64_t FileSize(const std::string& dos_name) {
    std::string path = ResolvePath(dos_name, Access::Read);
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

namespace {

bool ReadOpenFile(FILE* f, std::vector<uint8_t>& out) {
    out.clear();
    if (f == nullptr) return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool ReadWholeFile(const std::string& dos_name, std::vector<uint8_t>& out) {
    return ReadOpenFile(OpenFile(dos_name, "rb"), out);
}

bool ReadHostFile(const std::string& host_path, std::vector<uint8_t>& out) {
    return ReadOpenFile(std::fopen(host_path.c_str(), "rb"), out);
}

bool WriteWholeFile(const std::string& dos_name, const void* data, size_t size, WriteSync sync) {
    if (data == nullptr && size > 0) return false;
    std::string target = ResolvePath(dos_name, Access::Write);
    return ReplaceThroughTemp(target, [&](int fd) { return WriteAll(fd, data, size); }, sync);
}

bool WriteTempFileBeside(const std::string& dos_name, const void* data, size_t size, std::string* temp_name) {
    if (data == nullptr && size > 0) return false;
    const std::string target = ResolvePath(dos_name, Access::Write);
    std::string tmp;
    if (!FillTempFile(target, [&](int fd) { return WriteAll(fd, data, size); }, &tmp)) return false;
    // The same directory part as the name given, with the temporary file's own name.
    const size_t cut = dos_name.find_last_of("\\/");
    const std::string dos_dir = cut == std::string::npos ? "" : dos_name.substr(0, cut + 1);
    *temp_name = dos_dir + tmp.substr(DirectoryOf(tmp).size());
    return true;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    const std::string src = ResolvePath(from, Access::Write);
    const std::string dst = ResolvePath(to, Access::Write);
    if (src.empty() || dst.empty() || !IsRegularFile(src) || IsDirectory(dst)) return false;
    return RenameOver(src, dst);
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // '*' takes any run of characters; '?' takes one character, or none at the end of the name
    // or before its dot (so "*.pl?" takes "X.PL"); a trailing ".*" or ".???" also takes names
    // without a dot, as the DOS directory search does ("*.*" lists every file).
    std::function<bool(size_t, size_t)> match = [&](size_t p, size_t n) -> bool {
        while (p < pattern.size()) {
            char c = pattern[p];
            if (c == '*') {
                while (p < pattern.size() && pattern[p] == '*') ++p;
                if (p == pattern.size()) return true;
                for (size_t k = n; k <= name.size(); ++k)
                    if (match(p, k)) return true;
                return false;
            }
            if (c == '?') {
                if (n < name.size() && match(p + 1, n + 1)) return true;
                size_t q = p;
                while (q < pattern.size() && pattern[q] == '?') ++q;
                bool pattern_part_ends = q == pattern.size() || pattern[q] == '.';
                bool name_part_ends = n == name.size() || name[n] == '.';
                return pattern_part_ends && name_part_ends && match(q, n);
            }
            if (n == name.size()) {
                if (c != '.' || p + 1 == pattern.size()) return false;
                for (size_t q = p + 1; q < pattern.size(); ++q)
                    if (pattern[q] != '*' && pattern[q] != '?') return false;
                return true;
            }
            if (LowerAscii(c) != LowerAscii(name[n])) return false;
            ++p;
            ++n;
        }
        return n == name.size();
    };
    return match(0, 0);
}

void RemoveSpareFiles() {
    for (const std::string& spare : Spares()) {
        struct stat st;
        if (lstat(spare.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(spare.c_str());
    }
    Spares().clear();
}

int RemoveStaleTempFiles(const std::vector<std::string>& dos_patterns, const std::string& dos_dir) {
    const std::string dir = dos_dir.empty() ? "." : ResolveDirectory(dos_dir);
    if (dir.empty()) return 0;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return 0;
    std::vector<std::string> stale;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        for (const std::string& pattern : dos_patterns)
            if (IsTempNameOf(name, pattern)) {
                stale.push_back(name);
                break;
            }
    }
    closedir(d);
    int removed = 0;
    for (const std::string& name : stale) {
        const std::string path = dos_dir.empty() ? name : Join(dir, name);
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

std::vector<std::string> FindFiles(const std::string& dos_pattern) {
    std::vector<std::string> out;
    std::string dir_part, name_part;
    SplitPattern(dos_pattern, &dir_part, &name_part);
    if (name_part.empty()) return out;
    std::string dir = dir_part.empty() ? "." : ResolveDirectory(dir_part);
    if (dir.empty()) return out;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return out;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (WildcardMatch(name_part, name) && IsRegularFile(Join(dir, name))) out.push_back(name);
    }
    closedir(d);
    std::sort(out.begin(), out.end(), LessIgnoreCase);
    return out;
}

bool CopyFile(const std::string& from, const std::string& to, WriteSync sync) {
    FILE* src = OpenFile(from, "rb");
    if (src == nullptr) return false;
    std::string target = ResolvePath(to, Access::Write);
    bool ok = ReplaceThroughTemp(target, [&](int fd) {
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, src)) > 0)
            if (!WriteAll(fd, chunk, n)) return false;
        return std::ferror(src) == 0;
    }, sync);
    std::fclose(src);
    return ok;
}

bool RemoveFile(const std::string& dos_name) {
    std::string path = ResolvePath(dos_name, Access::Write);
    if (path.empty() || !IsRegularFile(path)) return false;
    return unlink(path.c_str()) == 0;
}

int RemoveFiles(const std::string& dos_pattern) {
    std::string dir_part, name_part;
    SplitPattern(dos_pattern, &dir_part, &name_part);
    if (!dir_part.empty() && Parse(dir_part).anchor == Anchor::Media) return 0;
    std::string dir = dir_part.empty() ? "" : ResolveDirectory(dir_part);
    if (!dir_part.empty() && dir.empty()) return 0;
    int removed = 0;
    for (const std::string& name : FindFiles(dos_pattern))
        if (unlink(Join(dir, name).c_str()) == 0) ++removed;
    return removed;
}

bool RenameFile(const std::string& from, const std::string& to) {
    std::string src = ResolvePath(from, Access::Write);
    if (src.empty() || !IsRegularFile(src)) return false;
    std::string dst = ResolvePath(to, Access::Write);
    if (dst.empty() || PathExists(dst)) return false;
    return RenameNoReplace(src, dst);
}

bool MakeDirectory(const std::string& dos_name) {
    std::string path = ResolvePath(dos_name, Access::Write);
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0777) == 0) return true;
    return errno == EEXIST && IsDirectory(path);
}

bool DirectoryExists(const std::string& dos_name) { return !ResolveDirectory(dos_name).empty(); }

void ClearConsole() {
    if (isatty(STDOUT_FILENO) == 0) return;
    std::fputs("\x1b[H\x1b[2J", stdout);
    std::fflush(stdout);
}

}  // namespace plat
