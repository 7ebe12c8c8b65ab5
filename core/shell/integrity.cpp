#include "core/shell/integrity.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/shell/integrity_report.h"
#include "core/shell/save_dialogs.h"
#include "core/state/exit.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "platform/files.h"
#include "trade/cards.h"

// The comparison in CheckCardsOf is exact, so a surplus card fails a stack just as a lost one
// does.
const int16_t StackTrueCount[9] = {14, 17, 19, 17, 15, 12, 12, 10, 10};
// Set by CheckTokensOf from the player count of the state under test.
int16_t ExpectedTokens;
// Cards held by the nations in play, per stack; CheckCardsOf clears and rebuilds it at each run.
int16_t InHandCnt[9];

// These arrays need a loop because 0 is a valid position and so cannot stand for "nothing found".
IntegrityReport::IntegrityReport() {
    for (int i = 0; i < 12; ++i) {
        tokens_without_presence[i] = presence_without_tokens[i] = kNoEntry;
        listed_without_tokens[i] = tokens_not_listed[i] = kNoEntry;
        listed_city_missing[i] = city_not_listed[i] = kNoEntry;
        ship_slot_empty[i] = ships_not_in_slot[i] = kNoEntry;
    }
}

namespace {

// The report screens' stand-in and the last findings.
struct Reporting {
    // Null selects the built-in report screens.
    IntegrityReportScreens screens = nullptr;
    IntegrityReport last;
};
Reporting reporting;

// Reads a stored byte as -128..127, so that a count that fell below zero is seen as negative: 255
// becomes -1.
int Signed(uint8_t v) { return static_cast<int8_t>(v); }

// What the checks read: a game state, and for the board the territory properties (population
// limits) and the territories in play of the state's board variant; without properties the
// checks that need them are left out.
struct Subject {
    // Held by reference, as the two tables are by pointer: a Subject must not outlive the state
    // and tables it was made from.
    const GameState& g;
    const TerrFlagRecord* flags;
    const uint8_t* in_play;
    bool InPlay(int n) const { return g.board.Nations[n].player_kind != kNotInPlay; }
};


// Adds up the hands by stack, then balances every stack: stock, hands, discards and held-back
// discards must together give StackTrueCount. Only the first nation with a negative count and the
// first failing stack are noted.
bool CheckCardsOf(const Subject& x, IntegrityReport* r) {
    const GameState& g = x.g;
    bool failed = false;
    for (int16_t& c : InHandCnt) c = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!x.InPlay(n)) continue;
        const Nation& nat = g.board.Nations[n];
        for (int c = 1; c <= 18; ++c) {
            const int count = Signed(nat.goods[c]);
            if (count < 0 && r->negative_goods_nation == kNoEntry) {
                r->negative_goods_nation = n;
                failed = true;
            }
            // Two kinds of goods share a stack: cards 1 and 2 go to stack 0, cards 17 and 18 to
            // stack 8. A negative count is added as it is and lowers the sum.
            InHandCnt[(c - 1) / 2] = static_cast<int16_t>(InHandCnt[(c - 1) / 2] + count);
        }
        // The second bound keeps the loop within the array when the stored count is too high.
        for (int i = 0; i < nat.calamities_held && i < kMaxCalamitiesHeld; ++i) {
            const int card = nat.calamity[i];
            if (card >= 19 && card <= 30) ++InHandCnt[CalamityStack[card]];
        }
    }
    // A play-by-email game keeps the discards of its calamities apart until the host takes them.
    const bool held_back = (g.Options.flags & kOptPbem) != 0;
    for (int s = 0; s < kStacks; ++s) {
        const int held = held_back ? g.HeldDiscards[s].count : 0;
        // Stack 2 should hold 19: 12 in stock, 5 in hands and 2 discarded pass, while 12, 5 and 1
        // fail.
        if (g.TradingStock[s].count + InHandCnt[s] + g.DiscardStack[s].count + held != StackTrueCount[s]) {
            r->failing_stack = s;
            failed = true;
            break;
        }
    }
    return failed;
}

// Checks the tokens from several sides: each nation's total, the number of nations per territory,
// each nation's list of territories against the map in both directions, and places where tokens
// may not be. It goes on after a failure so that the report shows as much as possible.
bool CheckTokensOf(const Subject& x, IntegrityReport* r) {
    const GameState& g = x.g;
    bool failed = false;
    ExpectedTokens = static_cast<int16_t>(TokensForPlayerCount(g.PlayerCount));
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!x.InPlay(n)) continue;
        int on_map = 0;
        // Map records count from 1 and positions from 0, so a finding is stored as rec - 1;
        // nations likewise use column n - 1. Nation 1 in record 1 is NumTok[0], reported as
        // position 0.
        for (int rec = 1; rec < kTerrRecords; ++rec) {
            const int t = g.board.Terr[rec].NumTok[n - 1];
            if (t < 0) {
                if (r->negative_tokens == kNoEntry) r->negative_tokens = rec - 1;
                failed = true;
            }
            on_map += t;
        }
        const Nation& nat = g.board.Nations[n];
        r->tokens_on_map[n] = on_map;
        r->token_sum[n] = on_map + Signed(nat.stock) + Signed(nat.treasury);
        if (Signed(nat.stock) < 0 || Signed(nat.tokens_inplay) < 0 || Signed(nat.treasury) < 0) failed = true;
        // Two separate rules: all tokens of a nation must add up to the expected total, and those
        // on the map must match tokens_inplay. With 55 expected, 30 on the map, 15 in stock and 10
        // in the treasury satisfy the first, but the second still fails if tokens_inplay says 29.
        if (r->token_sum[n] != ExpectedTokens || on_map != Signed(nat.tokens_inplay)) failed = true;
    }
    for (int rec = 1; rec < kTerrRecords; ++rec) {
        int present = 0;
        // Each comparison adds 0 or 1, so this counts nations, not tokens. All eleven columns are
        // counted, in play or not.
        for (int n = 1; n <= 11; ++n) present += g.board.Terr[rec].NumTok[n - 1] != 0;
        if (present != g.board.Terr[rec].NumOccupyingNations) {
            r->wrong_nation_count = rec - 1;
            failed = true;
            break;
        }
    }
    for (int n = 1; n <= 11; ++n) {
        if (!x.InPlay(n)) continue;
        for (int rec = 1; rec < kTerrRecords; ++rec) {
            const TerrRecord& t = g.board.Terr[rec];
            // OccpNat must hold the nation's own number, not just something other than zero. This
            // finding and the next are notes for the report and do not set failed.
            if (t.NumTok[n - 1] != 0 && t.OccpNat[n - 1] != n && r->tokens_without_presence[n] == kNoEntry)
                r->tokens_without_presence[n] = rec - 1;
            if (t.OccpNat[n - 1] != 0 && t.NumTok[n - 1] == 0 && r->presence_without_tokens[n] == kNoEntry)
                r->presence_without_tokens[n] = rec - 1;
        }
        const Nation& nat = g.board.Nations[n];
        // Limits a stored count that is too high to the size of terr_occp.
        const int listed = nat.terr_occp_count < kMaxTerrOccp ? nat.terr_occp_count : kMaxTerrOccp;
        bool in_list[kTerrRecords] = {};
        for (int i = 0; i < listed; ++i) {
            const int rec = nat.terr_occp[i];
            // The range tests come first because the entry is used as an index into Terr right
            // after them.
            if (rec < 1 || rec >= kTerrRecords || g.board.Terr[rec].NumTok[n - 1] == 0) {
                if (r->listed_without_tokens[n] == kNoEntry) r->listed_without_tokens[n] = rec - 1;
                failed = true;
            } else {
                in_list[rec] = true;
            }
        }
        // The opposite direction, from map to list; it relies on in_list having been filled by the
        // loop above.
        for (int rec = 1; rec < kTerrRecords; ++rec)
            if (g.board.Terr[rec].NumTok[n - 1] != 0 && !in_list[rec]) r->tokens_not_listed[n] = rec - 1;
    }
    // kOpenSeas holds positions, hence the + 1 to reach the map record.
    for (uint8_t sea : kOpenSeas) {
        for (int n = 1; n <= kLastPlayableNation; ++n) {
            if (g.board.Terr[sea + 1].NumTok[n - 1] != 0 && r->tokens_in_sea == kNoEntry) {
                r->tokens_in_sea = sea;
                failed = true;
            }
        }
    }
    for (int p = 0; p < kPositions; ++p) {
        const TerrRecord& t = g.board.Terr[p + 1];
        // The test for flags matters: without properties in_play may be all zero, and every
        // territory would count as out of play.
        if (x.flags != nullptr && !x.in_play[p]) {
            for (int n = 1; n <= kLastPlayableNation; ++n) {
                if (t.NumTok[n - 1] != 0 && r->tokens_out_of_play == kNoEntry) {
                    r->tokens_out_of_play = p;
                    failed = true;
                }
            }
        }
        if (t.NumTok[kPirate - 1] != 0 && r->pirate_tokens == kNoEntry) {
            r->pirate_tokens = p;
            failed = true;
        }
        if (x.flags != nullptr && t.NumTok[kBarbarian - 1] > PopLimit(x.flags[p]) &&
            r->too_many_barbarians == kNoEntry) {
            r->too_many_barbarians = p;
            failed = true;
        }
    }
    return failed;
}

// Compares the city sites on the map with each nation's count and its list of sites, in both
// directions, and fails on a barbarian city.
bool CheckCitiesOf(const Subject& x, IntegrityReport* r) {
    const GameState& g = x.g;
    bool failed = false;
    // Both the flag and the owner must agree, so an owner number on a site without a city does not
    // count.
    auto is_city_of = [&g](int p, int n) {
        return (g.board.CityBuilt[p].flags & kCityPresent) != 0 && g.board.CityBuilt[p].owner == n;
    };
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!x.InPlay(n)) continue;
        int on_map = 0;
        for (int p = 0; p < kPositions; ++p) on_map += is_city_of(p, n);
        r->cities_on_map[n] = on_map;
        const int built = Signed(g.board.Nations[n].cities_built);
        // The upper limit applies by itself: ten cities fail even when the map shows ten as well.
        if (built > 9 || built < 0 || built != on_map) failed = true;
    }
    for (int p = 0; p < kPositions; ++p) {
        if (is_city_of(p, kBarbarian)) {
            r->barbarian_city = p;
            failed = true;
            break;
        }
    }
    for (int n = 1; n <= 11; ++n) {
        if (!x.InPlay(n)) continue;
        const Nation& nat = g.board.Nations[n];
        const int built = nat.cities_built < kMaxCities ? nat.cities_built : kMaxCities;
        bool listed[kPositions] = {};
        for (int i = 0; i < built; ++i) {
            // city_loc holds the position plus one, so 1 means position 0 and an entry of 0
            // becomes -1, which the range test below rejects.
            const int p = nat.city_loc[i] - 1;
            if (p < 0 || p >= kPositions || !is_city_of(p, n)) {
                if (r->listed_city_missing[n] == kNoEntry) r->listed_city_missing[n] = p;
                failed = true;
            } else {
                listed[p] = true;
            }
        }
        for (int p = 0; p < kPositions; ++p)
            if (is_city_of(p, n) && !listed[p]) r->city_not_listed[n] = p;
    }
    return failed;
}

// Compares the ships on the map with ships_inplay, then checks the ship slots against the
// territories and the territories against the slots.
bool CheckShipsOf(const Subject& x, IntegrityReport* r) {
    const GameState& g = x.g;
    bool failed = false;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!x.InPlay(n)) continue;
        int on_map = 0;
        for (int rec = 1; rec < kTerrRecords; ++rec) {
            const int s = g.board.Terr[rec].ships[n - 1];
            if (s < 0) {
                if (r->negative_ships == kNoEntry) r->negative_ships = rec - 1;
                failed = true;
            }
            on_map += s;
        }
        r->ships_on_map[n] = on_map;
        const Nation& nat = g.board.Nations[n];
        if (on_map != Signed(nat.ships_inplay)) failed = true;
        bool named[kTerrRecords] = {};
        for (int slot = 0; slot < kMaxShips; ++slot) {
            const int rec = nat.ship[slot];
            // A zero slot holds no ship. Empty slots may lie between used ones, so the loop skips
            // them rather than stopping.
            if (rec == 0) continue;
            if (rec < 1 || rec >= kTerrRecords || g.board.Terr[rec].ships[n - 1] <= 0) {
                if (r->ship_slot_empty[n] == kNoEntry) r->ship_slot_empty[n] = rec - 1;
                failed = true;
            } else {
                // One slot is enough to mark a territory, however many ships lie there; the number
                // of ships is covered by the ships_inplay comparison above.
                named[rec] = true;
            }
        }
        for (int rec = 1; rec < kTerrRecords; ++rec)
            if (g.board.Terr[rec].ships[n - 1] > 0 && !named[rec]) r->ships_not_in_slot[n] = rec - 1;
    }
    return failed;
}

// Runs all four even after a failure, so that one report can cover several kinds of error. The
// checks return their result and leave the _failed fields alone; those are set only here.
IntegrityReport RunChecks(const Subject& x) {
    IntegrityReport r;
    r.tokens_failed = CheckTokensOf(x, &r);
    r.cities_failed = CheckCitiesOf(x, &r);
    r.ships_failed = CheckShipsOf(x, &r);
    r.cards_failed = CheckCardsOf(x, &r);
    return r;
}

Subject Live() { return Subject{Game, TerrFlag, TerrInPlay}; }

}  // namespace

// These wrappers add findings to the caller's report, which should be freshly constructed: an
// entry already noted by an earlier run would keep a new one from being recorded.
bool CheckCards(IntegrityReport* r) { return CheckCardsOf(Live(), r); }
bool CheckTokens(IntegrityReport* r) { return CheckTokensOf(Live(), r); }
bool CheckCities(IntegrityReport* r) { return CheckCitiesOf(Live(), r); }
bool CheckShips(IntegrityReport* r) { return CheckShipsOf(Live(), r); }

IntegrityReport RunIntegrityChecks() { return RunChecks(Live()); }

// Works on g without touching the live board, but ExpectedTokens and InHandCnt hold the figures of
// g afterwards.
bool GameStatePassesIntegrity(const GameState& g) {
    // The territory properties of the data set: the live ones may not be loaded yet, and the
    // state may be of another board variant than the live game.
    auto flags = std::make_unique<TerrFlagRecord[]>(kPositions);
    const bool have_flags = LoadTerrFlagRecords(flags.get());
    uint8_t in_play[kPositions] = {};
    const int variant = ComputeBoardVariant(g.PlayerCount, MoreThanThree(g.Options));
    // If the variant is out of range, in_play stays zero while the flags are still used, so tokens
    // of a playable nation anywhere on the map make the state fail.
    for (int p = 0; p < kPositions && have_flags && variant >= 0 && variant < kBoardVariants; ++p)
        in_play[p] = flags[p].in_play[variant] != 0 ? 1 : 0;
    const IntegrityReport r = RunChecks(Subject{g, have_flags ? flags.get() : nullptr, in_play});
    return !r.AnyFailed();
}

void SetIntegrityReportScreens(IntegrityReportScreens screens) { reporting.screens = screens; }

void ResetIntegrityChecks() {
    reporting = Reporting{};
    ExpectedTokens = 0;
    for (int16_t& n : InHandCnt) n = 0;
}
const IntegrityReport& LastIntegrityReport() { return reporting.last; }

namespace {

// The findings in the form the report screens take.
IntegrityFindings ToFindings(const IntegrityReport& r) {
    IntegrityFindings f;
    f.cards_failed = r.cards_failed;
    f.tokens_failed = r.tokens_failed;
    f.cities_failed = r.cities_failed;
    f.ships_failed = r.ships_failed;
    f.failing_stack = static_cast<int16_t>(r.failing_stack);
    // Taken from the shared array, not from the report, so it describes the most recent card
    // check.
    for (int s = 0; s < 9; ++s) f.in_hand_cnt[s] = InHandCnt[s];
    // Bounded by both sizes, since the report has 12 entries per array and the findings have
    // kNationRecords.
    for (int n = 0; n < 12 && n < kNationRecords; ++n) {
        f.tokens_on_map[n] = static_cast<int16_t>(r.tokens_on_map[n]);
        f.token_sum[n] = static_cast<int16_t>(r.token_sum[n]);
        f.tokens_without_presence[n] = static_cast<int16_t>(r.tokens_without_presence[n]);
        f.presence_without_tokens[n] = static_cast<int16_t>(r.presence_without_tokens[n]);
        f.tokens_not_listed[n] = static_cast<int16_t>(r.tokens_not_listed[n]);
        f.listed_without_tokens[n] = static_cast<int16_t>(r.listed_without_tokens[n]);
        f.cities_on_map[n] = static_cast<int16_t>(r.cities_on_map[n]);
        f.listed_city_missing[n] = static_cast<int16_t>(r.listed_city_missing[n]);
        f.city_not_listed[n] = static_cast<int16_t>(r.city_not_listed[n]);
        f.ships_on_map[n] = static_cast<int16_t>(r.ships_on_map[n]);
        f.ship_slot_without_ship[n] = static_cast<int16_t>(r.ship_slot_empty[n]);
        f.ships_not_in_slots[n] = static_cast<int16_t>(r.ships_not_in_slot[n]);
    }
    f.expected_tokens = ExpectedTokens;
    f.wrong_nation_count = static_cast<int16_t>(r.wrong_nation_count);
    f.too_many_barbarians = static_cast<int16_t>(r.too_many_barbarians);
    f.tokens_in_sea = static_cast<int16_t>(r.tokens_in_sea);
    f.pirate_tokens = static_cast<int16_t>(r.pirate_tokens);
    f.tokens_out_of_play = static_cast<int16_t>(r.tokens_out_of_play);
    f.negative_tokens = static_cast<int16_t>(r.negative_tokens);
    f.negative_ships = static_cast<int16_t>(r.negative_ships);
    f.barbarian_city = static_cast<int16_t>(r.barbarian_city);
    return f;
}

}  // namespace

void CheckGameIntegrity() {
    // Stored before the test, so LastIntegrityReport also reflects a run that passed.
    reporting.last = RunIntegrityChecks();
    if (!reporting.last.AnyFailed()) return;
    if (reporting.screens != nullptr) {
        plat::CopyFile(LastGoodGameFile(), "unit_err.dat");
        for (const char* name : {"card_err.gif", "card1err.gif", "tokn_err.gif", "ship_err.gif", "city_err.gif"})
            plat::RemoveFile(name);
        reporting.screens(reporting.last);
        return;
    }
    // Keeps the autosave as "unit_err.dat" and shows the reports, after which the program ends.
    ReportIntegrityFailures(ToFindings(reporting.last));
    // With the reports off the copy is kept and the program ends with a line naming the checks.
    std::string failed;
    // Each name brings its own leading blank: failures in cards and ships give "Game state error
    // detected: cards ships (see unit_err.dat)".
    if (reporting.last.cards_failed) failed += " cards";
    if (reporting.last.tokens_failed) failed += " tokens";
    if (reporting.last.cities_failed) failed += " cities";
    if (reporting.last.ships_failed) failed += " ships";
    std::snprintf(ExitMessage, kExitMessageSize, "Game state error detected:%s (see unit_err.dat)", failed.c_str());
    ExitProgram();
}
