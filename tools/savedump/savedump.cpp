// qv_savedump FILE...: prints a game file's header and main fields readably, for people debugging
// a save. The file is checked as the game checks it; a refused file is reported with the reason.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/state/crc.h"
#include "core/state/savefile.h"
#include "core/state/terrnames.h"

namespace {

const char* KindName(uint8_t kind) {
    switch (kind) {
        case kNotInPlay: return "not in play";
        case kComputer: return "computer";
        case kHuman: return "human";
        default: return "?";
    }
}

// Joins the numbers with blanks, so 3 and 7 give "3 7". A count of 0 gives "-", which keeps the
// field visible; count must not exceed the cards the array holds.
std::string CardList(const uint8_t* cards, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + std::to_string(cards[i]);
    return out.empty() ? "-" : out;
}

void PrintOptions(const GameOptions& o) {
    std::printf("Options:      humans %d, computers %d, file nation %d, max sessions %d, min goods %d, ai level %d\n",
                o.humans, o.computers, o.file_nation, MaxSessions(o), MinGoods(o), AiLevel(o));
    // Pairs each option bit with the name printed for it. A new option needs a row here to be
    // shown by name.
    static const struct {
        uint16_t bit;
        const char* name;
    } kFlags[] = {{kOptMovesRecorded, "moves_recorded"},      {kOptMoreThanThree, "more_than_three"},
                  {kOptNewGame, "new_game"},                  {kOptExtraCalamities, "extra_calamities"},
                  {kOptBuyAnyStack, "buy_any_stack"},         {kOptTwoPerCity, "two_per_city"},
                  {kOptPbem, "pbem"},                         {kOptLocalFile, "local_file"},
                  {kOptTwoForTradeRound, "two_for_trade_round"}, {kOptGoodsKnown, "goods_known"}};
    // The raw value comes first, so a set bit that has no row in the table still shows in the hex
    // number.
    std::printf("Flags:        0x%04X", o.flags);
    for (const auto& f : kFlags)
        if (o.flags & f.bit) std::printf(" %s", f.name);
    std::printf("\n");
}

// Prints one nation as a summary line and four indented lines. i is the index into both Nations
// and NationName; from 14 on the name is left blank.
void PrintNation(int i, const Nation& n) {
    std::printf("  %2d %-14s %-11s treasury %3d stock %3d on map %3d tax %d ast %2d advance cost %d\n", i,
                i < 14 ? NationName[i] : "", KindName(n.player_kind), n.treasury, n.stock, n.tokens_inplay, n.tax_rate,
                n.ast_square, n.advance_cost);
    std::string terr, cities, ships;
    // The loop stops at the array's capacity even if the stored count is larger, while the line
    // below prints the count as stored. A list shorter than its count therefore points to a bad
    // count. Cities and ships work the same way. The stored numbers are one higher than the index
    // TerritoryName takes.
    for (int k = 0; k < n.terr_occp_count && k < kMaxTerrOccp; ++k)
        terr += std::string(k ? ", " : "") + TerritoryName(n.terr_occp[k] - 1);
    for (int k = 0; k < n.cities_built && k < kMaxCities; ++k)
        cities += std::string(k ? ", " : "") + TerritoryName(n.city_loc[k] - 1);
    for (int k = 0; k < n.ships_inplay && k < kMaxShips; ++k)
        ships += std::string(k ? ", " : "") + TerritoryName(n.ship[k] - 1) + " (" + std::to_string(n.ship_cargo[k]) + ")";
    int goods = 0;
    // Adds up slots 1 to 18; slot 0 is not part of the total.
    for (int c = 1; c <= 18; ++c) goods += n.goods[c];
    std::printf("     territories %d: %s\n", n.terr_occp_count, terr.empty() ? "-" : terr.c_str());
    std::printf("     cities %d: %s\n", n.cities_built, cities.empty() ? "-" : cities.c_str());
    std::printf("     ships %d: %s\n", n.ships_inplay, ships.empty() ? "-" : ships.c_str());
    std::printf("     goods %d, calamities %s\n", goods, CardList(n.calamity, n.calamities_held).c_str());
}

// Returns 0 for an intact file, 1 if it cannot be opened, 2 if the parser refuses it and 3 if it
// was printed in spite of a bad CRC. main relies on these growing with each case.
int Dump(const char* path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    } else {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return 1;
    }
    std::printf("File:         %s (%zu bytes)\n", path, bytes.size());
    // Reported before the parse, so that a refused file shows its CRC state too, and kept for the
    // return value at the end.
    const bool crc_ok = SaveFileCrcOk(bytes.data(), bytes.size());
    std::printf("CRC:          %s\n", crc_ok ? "intact" : "DAMAGED");
    // Held on the heap, so the size of the state does not weigh on the stack.
    auto s = std::make_unique<GameFileState>();
    CaptureLiveState(s.get());
    LoadResult r;
    const bool ok = ParseGameFile(bytes.data(), bytes.size(), s.get(), &r);
    // Printed before ok is tested, so a refused file still tells its version.
    std::printf("Version:      %d%s\n", r.version, SaveVersionAccepted(r.version, true) ? "" : " (too old to restore)");
    if (!ok) {
        std::printf("REFUSED:      %s\n", r.error.c_str());
        return 2;
    }
    // The copy takes the whole field, which may lack a closing zero; the zeroed buffer supplies it
    // as long as the field has at most 22 bytes.
    char title[23] = {};
    std::memcpy(title, s->title, sizeof s->title);
    std::printf("Title:        %s\n", title);
    std::printf("Description:  %s\n", s->description);
    std::printf("File name:    %s\n", s->state.FileName);
    PrintOptions(s->state.Options);
    // The variant is worked out here from the option and the player count: four players give 2, or
    // 9 with more than three set. Two to eight players cover 0..6 without the option and 7..13
    // with it.
    std::printf("Players:      %d, tokens per nation %d, board variant %d\n", s->state.PlayerCount, s->state.TokensPerNation,
                7 * (MoreThanThree(s->state.Options) ? 1 : 0) + s->state.PlayerCount - 2);
    std::printf("Round %d, phase %d, trade session %d, random seed 0x%08X\n", s->state.Round, s->state.Phase, s->state.TradeSession,
                s->state.RandomSeed);
    std::string order;
    // Reads at most eight entries, whatever count the file holds.
    for (int i = 0; i < s->state.TurnOrderCount && i < 8; ++i) order += (i ? " " : "") + std::to_string(s->state.TurnOrder[i]);
    std::printf("Turn order:   %s\n", order.empty() ? "-" : order.c_str());
    std::printf("Nations:\n");
    // Nations 1 to 9 are listed whenever they are in play, 10 to 13 only if they also hold
    // territory. Index 0 is passed over.
    for (int i = 1; i <= 13; ++i)
        if (s->state.board.Nations[i].player_kind != kNotInPlay && (i <= 9 || s->state.board.Nations[i].terr_occp_count > 0))
            PrintNation(i, s->state.board.Nations[i]);
    std::printf("Stacks:       ");
    for (int k = 0; k < kStacks; ++k) std::printf("%d/%d ", s->state.TradingStock[k].count, s->state.DiscardStack[k].count);
    std::printf("(draw/discard)\n");
    int cities = 0;
    // Counted from the board's own sites and not from the nations' cities_built, so the two can be
    // compared when a save looks inconsistent.
    for (const CitySite& site : s->state.board.CityBuilt) cities += (site.flags & kCityPresent) ? 1 : 0;
    std::printf("Cities:       %d on the board\n", cities);
    std::printf("Trading:      %d counter offers, %d ranked responses, %d logged trades\n", s->state.CounterOfferCnt,
                s->state.RankedCnt, s->state.TradeLog.count);
    // The move counts are printed only for a game that has the recording option set.
    if (s->state.Options.flags & kOptMovesRecorded) {
        std::printf("Moves:       ");
        for (int n = 1; n <= 10; ++n) std::printf(" %d", s->state.MoveCount[n]);
        std::printf(" (nations 1..10)\n");
    }
    if (s->state.Options.flags & kOptPbem) {
        std::printf("PBEM:         host slot %d, base name %s, game id 0x%08X\n", s->state.PbemHost, s->pbem_base_name,
                    s->state.PbemGameId);
        // Slots count from 0, unlike the nations, and stop at eight even for a larger player
        // count.
        for (int i = 0; i < s->state.PlayerCount && i < 8; ++i)
            std::printf("  slot %d: nation %d start %d %s\n", i, s->state.PbemPlayers[i].nation,
                        s->state.PbemPlayers[i].start_area, s->state.PbemPlayers[i].name_address);
    }
    return crc_ok ? 0 : 3;
}

}  // namespace

// Every file is dumped even after one fails, and the highest code is returned: results of 1 and 3
// give 3. Wrong usage returns 64, apart from the codes of Dump.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qv_savedump GAMEFILE...\n");
        return 64;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) std::printf("\n");
        const int s = Dump(argv[i]);
        if (s > status) status = s;
    }
    return status;
}
