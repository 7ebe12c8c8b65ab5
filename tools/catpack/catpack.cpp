// qv_catpack: builds a catalogue file from a manifest, or lists a catalogue's entries.
//
//   qv_catpack pack OUT.ct MANIFEST   manifest lines "NAME TYPE FILE"; FILE is relative to the
//                                     manifest's directory; blank lines and lines starting
//                                     with '#' are skipped
//   qv_catpack list FILE.ct           one line per entry: name, type, offset, size
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/catalog_write.h"
#include "platform/files.h"

namespace {

// The exit status is 2 for a wrong command line, while Pack and List return 1 when the work itself
// fails.
int Usage() {
    std::fprintf(stderr,
                 "usage: qv_catpack pack OUT.ct MANIFEST\n"
                 "       qv_catpack list FILE.ct\n");
    return 2;
}


// Carriage returns count as white space here, so manifests with Windows line ends read the same.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Splits off the first whitespace-separated word of `line`.
std::string NextWord(std::string& line) {
    // The rest of the line stays in the argument, so repeated calls walk through the words. With
    // no blank after the word, nothing is left over.
    line = Trim(line);
    size_t cut = line.find_first_of(" \t");
    std::string word = line.substr(0, cut);
    line = cut == std::string::npos ? "" : line.substr(cut);
    return word;
}

// Takes decimal digits only, with no sign or blanks. Three digits at most keep value at 999 or
// below, so it cannot overflow before the range test; "005" reads as 5. On failure *type is left
// alone.
bool ParseType(const std::string& text, uint8_t* type) {
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > plat::kCatFlc) return false;
    *type = static_cast<uint8_t>(value);
    return true;
}

// Reads every source into memory before WriteCatalog is called, so a bad line or an unreadable
// file ends the run before any output is begun.
int Pack(const std::string& out_path, const std::string& manifest_path) {
    std::vector<uint8_t> manifest;
    if (!plat::ReadHostFile(manifest_path, manifest)) {
        std::fprintf(stderr, "qv_catpack: cannot read manifest %s\n", manifest_path.c_str());
        return 1;
    }
    // The slash is kept, so "data/list.txt" gives "data/". A manifest path without a slash leaves
    // base empty, and files are then looked up from the working directory.
    size_t slash = manifest_path.find_last_of('/');
    std::string base = slash == std::string::npos ? "" : manifest_path.substr(0, slash + 1);

    std::vector<plat::CatalogSource> entries;
    std::string text(manifest.begin(), manifest.end());
    size_t pos = 0;
    int line_no = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline is still read; pos then passes the end of the text and
        // stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so messages give the line an editor
        // shows.
        ++line_no;
        if (line.empty() || line[0] == '#') continue;

        std::string name = NextWord(line);
        std::string type_text = NextWord(line);
        // Whatever follows the type is the file, so its path may contain spaces.
        std::string file = Trim(line);
        plat::CatalogSource s;
        s.name = name;
        if (file.empty() || !ParseType(type_text, &s.type)) {
            std::fprintf(stderr, "qv_catpack: %s:%d: expected NAME TYPE FILE (TYPE 0..6)\n",
                         manifest_path.c_str(), line_no);
            return 1;
        }
        // A path starting with a slash is used as it stands; others are joined to the manifest's
        // directory.
        std::string path = file[0] == '/' ? file : base + file;
        if (!plat::ReadHostFile(path, s.data)) {
            std::fprintf(stderr, "qv_catpack: %s:%d: cannot read %s\n", manifest_path.c_str(), line_no,
                         path.c_str());
            return 1;
        }
        entries.push_back(std::move(s));
    }

    std::string error;
    if (!plat::WriteCatalog(out_path, entries, &error)) {
        std::fprintf(stderr, "qv_catpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int List(const std::string& path) {
    std::vector<plat::CatalogEntry> entries;
    if (plat::ListCatalog(path, entries) != plat::kCatOk) {
        std::fprintf(stderr, "qv_catpack: cannot read the directory of %s\n", path.c_str());
        return 1;
    }
    for (const plat::CatalogEntry& e : entries) {
        std::string name;
        // The name ends at the first zero byte or at the end of the field, so a name that fills
        // the field needs no terminator. Bytes outside printable ASCII show as '?' to keep the
        // columns readable.
        for (char c : e.name) {
            if (c == '\0') break;
            name.push_back((c >= 0x20 && c < 0x7F) ? c : '?');
        }
        std::printf("%-12s %3u %10u %10u\n", name.c_str(), static_cast<unsigned>(e.type),
                    static_cast<unsigned>(plat::CatalogEntryOffset(e)), static_cast<unsigned>(e.size));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before argv[1] is read. Each mode also needs its exact argument count, otherwise the
    // usage text is shown.
    if (argc < 2) return Usage();
    std::string mode = argv[1];
    if (mode == "pack" && argc == 4) return Pack(argv[2], argv[3]);
    if (mode == "list" && argc == 3) return List(argv[2]);
    return Usage();
}
