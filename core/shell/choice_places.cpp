/*
 * Reads the whitespace-separated picture table line by line and keeps the places that belong to
 * the wanted player count.
 */
#include "core/shell/choice_places.h"

#include <sstream>
#include <vector>

#include "core/state/datapaths.h"
#include "platform/catalog.h"

void ParseNationPlaces(const std::string& text, int players, NationPlace out[10]) {
    for (int n = 0; n < 10; ++n) out[n] = NationPlace{};
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int count = 0, nation = 0;
        NationPlace p;
        if (!(fields >> count >> nation >> p.highlighted >> p.plain >> p.x >> p.y >> p.w >> p.h >> p.emblem_x >> p.emblem_y))
            continue;
        if (count != players || nation < 1 || nation > 9) continue;
        p.found = true;
        // Index is the nation number, so out[0] stays not found; a later line for the same nation
        // replaces an earlier one.
        out[nation] = p;
    }
}

void ReadNationPlaces(int players, NationPlace out[10]) {
    std::vector<uint8_t> bytes;
    // A failed read is parsed as empty text, which leaves every place not found.
    if (plat::CatalogReadEntry(Catalog[0], "choose.tab", bytes) != plat::kCatOk) bytes.clear();
    ParseNationPlaces(std::string(bytes.begin(), bytes.end()), players, out);
}
