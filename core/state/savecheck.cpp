/*
 * Tests a parsed game state against the limits of its arrays and fields and reports whether it may
 * be loaded. CheckGameFileState passes one Checker through the helper checks; the Checker keeps
 * the first fault and drops those after it. A fault does not end the run by itself: many loops
 * stop on c.ok(), while others go on and rely on their own array bounds. The checks that compare
 * fields with each other come last and run only on a state that has passed the rest. The state is
 * read and never changed.
 */
#include "core/state/savecheck.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/state/nation.h"

namespace {

// The error string belongs to the caller and must outlive the Checker. It is written only on a
// fault, so a state that passes leaves it as it was.
class Checker {
public:
    explicit Checker(std::string* error) : error_(error) {}
    bool ok() const { return ok_; }

    // Records the first fault.
    void Fault(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // Checks keep running after a fault and may then look at values already known to be bad,
        // so only the earliest message is kept as the cause.
        if (!ok_) return;
        ok_ = false;
        // vsnprintf cuts a longer message at 199 characters and still terminates it.
        char text[200];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        *error_ = text;
    }
    // Both bounds are inclusive. A value out of range is only recorded: the caller carries on, so
    // a loop that uses the value next needs its own bound.
    void Range(const char* what, long value, long lo, long hi) {
        if (value < lo || value > hi) Fault("%s is %ld, outside %ld..%ld", what, value, lo, hi);
    }
    // The search covers size bytes and no more, so an array without a terminator is not read past
    // its end. A terminator in the last byte is enough.
    void Terminated(const char* what, const char* text, size_t size) {
        if (std::memchr(text, '\0', size) == nullptr) Fault("%s is not terminated", what);
    }

private:
    std::string* error_;
    bool ok_ = true;
};

// Card 0 passes here, while CheckStacks demands at least 1 for the cards under a stack's count.
bool ValidCard(int id) { return id >= 0 && id <= kLastCardId; }
// Entries are stored one higher than the position: position 0 as 1, the last position as
// kPositions. An entry of 0 names no position and fails.
bool ValidPositionEntry(int entry) { return entry >= 1 && entry <= kPositions; }  // position + 1

// Runs on the live nation records and on the two snapshots; table is the name that the messages
// put in front of the index.
void CheckNations(Checker& c, const char* table, const Nation* nations) {
    char what[96];
    for (int i = 0; i < kNationRecords && c.ok(); ++i) {
        const Nation& n = nations[i];
        // The names share one buffer, so a returned pointer is good only until the next call.
        // Range uses it at once, which is enough.
        auto field = [&](const char* name) {
            std::snprintf(what, sizeof what, "%s[%d].%s", table, i, name);
            return what;
        };
        // Snapshot tables that were never taken are all zero.
        if (i >= 1 && n.id != i && n.id != 0) c.Fault("%s[%d].id is %d", table, i, n.id);
        c.Range(field("calamities_held"), n.calamities_held, 0, kMaxCalamitiesHeld);
        // The second bound matters when the count has just failed: with a count of 200 the fault
        // is recorded, but the loop still ends at kMaxCalamitiesHeld and stays inside the arrays.
        for (int k = 0; k < n.calamities_held && k < kMaxCalamitiesHeld; ++k) {
            c.Range(field("calamity"), n.calamity[k], 19, kLastCardId);
            // kFromStack is let through beside the nation numbers 0..13, so it is tested before
            // the range.
            if (n.calamity_from[k] != kFromStack) c.Range(field("calamity_from"), n.calamity_from[k], 0, 13);
        }
        c.Range(field("ships_inplay"), n.ships_inplay, 0, kMaxShips);
        // All slots are checked, not just those in use. With ships_inplay 2, slots 0 and 1 must
        // hold a position entry of 1 or more, while the later slots may also hold 0.
        for (int k = 0; k < kMaxShips; ++k) {
            if (k < n.ships_inplay)
                c.Range(field("ship"), n.ship[k], 1, kPositions);
            else
                c.Range(field("ship"), n.ship[k], 0, kPositions);
            c.Range(field("ship_cargo"), n.ship_cargo[k], 0, 5);
        }
        c.Range(field("cities_built"), n.cities_built, 0, kMaxCities);
        for (int k = 0; k < n.cities_built && k < kMaxCities; ++k)
            if (!ValidPositionEntry(n.city_loc[k])) c.Fault("%s[%d].city_loc[%d] is %d", table, i, k, n.city_loc[k]);
        c.Range(field("terr_occp_count"), n.terr_occp_count, 0, kMaxTerrOccp);
        for (int k = 0; k < n.terr_occp_count && k < kMaxTerrOccp; ++k)
            if (!ValidPositionEntry(n.terr_occp[k]))
                c.Fault("%s[%d].terr_occp[%d] is %d", table, i, k, n.terr_occp[k]);
        c.Range(field("ast_square"), n.ast_square, 0, 16);
        if (n.player_kind != kNotInPlay && n.player_kind != kComputer && n.player_kind != kHuman)
            c.Fault("%s[%d].player_kind is %d", table, i, n.player_kind);
        // The offer is walked byte by byte as card ids, over its whole size. A field of another
        // kind added to that struct would be tested as a card too.
        const uint8_t* offer = reinterpret_cast<const uint8_t*>(&n.offer);
        for (size_t k = 0; k < sizeof n.offer; ++k)
            if (!ValidCard(offer[k])) c.Fault("%s[%d].offer holds card %d", table, i, offer[k]);
        for (int k = 0; k < 9; ++k) c.Range(field("hostility"), n.hostility[k], 0, 5);
    }
}

void CheckTerr(Checker& c, const char* table, const TerrRecord* terr) {
    for (int i = 0; i < kTerrRecords && c.ok(); ++i) {
        const TerrRecord& t = terr[i];
        // As with the nation ids, 0 is accepted in any record, so a snapshot table that is all
        // zero passes.
        if (t.index != i && t.index != 0) c.Fault("%s[%d].index is %d", table, i, t.index);
        if (t.NumOccupyingNations > 13) c.Fault("%s[%d].NumOccupyingNations is %d", table, i, t.NumOccupyingNations);
        for (int n = 0; n < 13; ++n) {
            // Slot n belongs to nation n + 1, so it holds that number or 0: slot 4 may hold 5 or
            // 0, and a 6 there is a fault.
            if (t.OccpNat[n] != 0 && t.OccpNat[n] != n + 1) c.Fault("%s[%d].OccpNat[%d] is %d", table, i, n, t.OccpNat[n]);
            if (t.NumTok[n] < 0) c.Fault("%s[%d].NumTok[%d] is %d", table, i, n, t.NumTok[n]);
        }
        for (int n = 0; n < 9; ++n) {
            // ships is a count and may equal kMaxShips; selected_ship is a slot index and must
            // stay below it.
            if (t.ships[n] < 0 || t.ships[n] > kMaxShips) c.Fault("%s[%d].ships[%d] is %d", table, i, n, t.ships[n]);
            if (t.selected_ship[n] >= kMaxShips)
                c.Fault("%s[%d].selected_ship[%d] is %d", table, i, n, t.selected_ship[n]);
        }
    }
}

void CheckCities(Checker& c, const char* table, const CitySite* sites) {
    for (int p = 0; p < kPositions && c.ok(); ++p) {
        if (sites[p].owner > 13) c.Fault("%s[%d].owner is %d", table, p, sites[p].owner);
        // A bit other than the two known flags is refused. Either flag, both or neither passes.
        if ((sites[p].flags & ~(kCityPresent | kCityPlanned)) != 0)
            c.Fault("%s[%d].flags is %d", table, p, sites[p].flags);
    }
}

void CheckStacks(Checker& c, const char* table, const CardStack* stacks) {
    for (int k = 0; k < kStacks && c.ok(); ++k) {
        const CardStack& st = stacks[k];
        // The loop below is bounded by the count alone, so a bad count has to leave the function
        // before the cards are read.
        if (st.count < 0 || st.count > kStackCards) {
            c.Fault("%s[%d].count is %d", table, k, st.count);
            return;
        }
        for (int i = 0; i < st.count; ++i)
            if (st.cards[i] < 1 || st.cards[i] > kLastCardId) c.Fault("%s[%d] holds card %d", table, k, st.cards[i]);
    }
}

void CheckCounterOffer(Checker& c, const char* table, int row, const CounterOffer& o) {
    // The first 13 bytes of a CounterOffer are read as card ids, so the card fields must stay at
    // its front. The two nation fields are tested by name afterwards.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&o);
    for (size_t k = 0; k < 13; ++k)
        if (!ValidCard(b[k])) c.Fault("%s[%d] holds card %d", table, row, b[k]);
    if (o.offerer > 9 || o.responder > 9) c.Fault("%s[%d] names nations %d and %d", table, row, o.offerer, o.responder);
}

void CheckMoves(Checker& c, const GameFileState& s) {
    // Without the option the reader takes no move lists from the file, so whatever the lists hold
    // did not come from it and is not judged.
    if ((s.state.Options.flags & kOptMovesRecorded) == 0) return;
    for (int n = 1; n <= 10 && c.ok(); ++n) {
        for (size_t i = 0; i < s.state.MoveLists[n].size(); ++i) {
            const MoveRecord& m = s.state.MoveLists[n][i];
            // The panel's territory only picks a highlight; 255 stands for none.
            const bool bad_panel = m.panel_area >= kPositions && m.panel_area != 255;
            // The branches below only add to this result, so a kind outside 1..9 stays bad
            // whichever branch it falls into. Kinds 1 and 6 need a step of 1 or 2 and both
            // positions, kind 2 needs both positions and a count below kMaxShips, and the others
            // need just a source.
            bool bad = m.kind < 1 || m.kind > 9;
            if (m.kind == 1 || m.kind == 6)
                bad = bad || bad_panel || m.step < 1 || m.step > 2 || m.source >= kPositions ||
                      m.destination >= kPositions;
            else if (m.kind == 2)
                bad = bad || bad_panel || m.source >= kPositions || m.destination >= kPositions || m.count < 0 ||
                      m.count >= kMaxShips;
            else
                bad = bad || m.source >= kPositions;
            if (bad) {
                c.Fault("recorded move %zu of nation %d is out of range", i, n);
                return;
            }
        }
    }
}

// A list of nations 1..9, none twice.
void CheckNationList(Checker& c, const char* what, const int16_t* list, int count) {
    // Indexed by nation number, so element 0 stays unused. The loop relies on count being within
    // the list; CheckGameFileState has ranged both counts before CheckAgreement passes them in.
    bool seen[10] = {};
    for (int i = 0; i < count && c.ok(); ++i) {
        const int n = list[i];
        // The range test comes first, so a number outside the playable nations never indexes seen.
        // In the list 3, 5, 3 the fault is at entry 2, because entry 0 already marked nation 3.
        if (n < 1 || n > kLastPlayableNation || seen[n])
            c.Fault("%s entry %d is nation %d", what, i, n);
        else
            seen[n] = true;
    }
}

// The fields that must agree with each other in any game that was played.
void CheckAgreement(Checker& c, const GameState& g) {
    const Nation* nations = g.board.Nations;
    if (g.TokensPerNation != TokensForPlayerCount(g.PlayerCount))
        c.Fault("TokensPerNation is %d in a game of %d nations", g.TokensPerNation, g.PlayerCount);
    int humans = 0, computers = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        // A comparison adds 1 when it holds and 0 otherwise, so these are counts of records by
        // kind.
        humans += nations[n].player_kind == kHuman;
        computers += nations[n].player_kind == kComputer;
    }
    // Fewer nations in play than PlayerCount pass; only more is a fault.
    if (humans + computers > g.PlayerCount) c.Fault("%d nations in play in a game of %d", humans + computers, g.PlayerCount);
    // The last human at one machine keeps its count when eliminated: the game is over then.
    const bool last_human_out = humans == 0 && g.Options.humans == 1 && (g.Options.flags & kOptPbem) == 0;
    if (computers != g.Options.computers || (humans != g.Options.humans && !last_human_out))
        c.Fault("the options count %d humans and %d computers, the nation records %d and %d", g.Options.humans,
                g.Options.computers, humans, computers);
    for (int p = 0; p < kPositions && c.ok(); ++p) {
        const CitySite& site = g.board.CityBuilt[p];
        if ((site.flags & kCityPresent) == 0) continue;
        const bool pirates = site.owner == kPirate;
        // The owner is ranged before it indexes nations; the order of these tests must stay.
        // Pirates own cities without being a playable nation, so they skip the test.
        if (!pirates && (site.owner < 1 || site.owner > kLastPlayableNation || nations[site.owner].player_kind == kNotInPlay))
            c.Fault("the city at %d belongs to nation %d, which is not in play", p, site.owner);
    }
    // Stricter than the earlier range of 1..13: the orders may name playable nations only, and
    // none twice.
    CheckNationList(c, "TurnOrder", g.TurnOrder, g.TurnOrderCount);
    CheckNationList(c, "CensusOrder", g.CensusOrder, g.CensusCount);
}

}  // namespace

bool CheckGameFileState(const GameFileState& s, std::string* error) {
    Checker c(error);
    c.Terminated("the description", s.description, sizeof s.description);

    const GameOptions& o = s.state.Options;
    c.Range("Options.humans", o.humans, 0, 8);
    c.Range("Options.computers", o.computers, 0, 8);
    // The sum needs its own limit: 5 humans and 4 computers pass one by one, but make 9.
    c.Range("humans + computers", o.humans + o.computers, 0, 8);
    c.Range("Options.file_nation", o.file_nation, 0, kLastPlayableNation);
    c.Range("max_sessions", MaxSessions(o), 1, 4);
    // ParseGameFile raises a lower stored value to 3 before it calls this function, so such files
    // are not refused here.
    c.Range("min_goods", MinGoods(o), 3, 7);
    c.Range("ai_level", AiLevel(o), 0, 2);
    c.Range("PlayerCount", s.state.PlayerCount, 3, 8);
    // Either value passes here; whether it suits the number of players is left to CheckAgreement.
    if (s.state.TokensPerNation != 47 && s.state.TokensPerNation != 55)
        c.Fault("TokensPerNation is %d", s.state.TokensPerNation);
    c.Range("Phase", s.state.Phase, 0, kPhaseCount - 1);
    c.Range("Round", s.state.Round, 0, kLastRound);
    c.Range("TradeSession", s.state.TradeSession, 0, 4);

    CheckNations(c, "Nations", s.state.board.Nations);
    CheckNations(c, "PreTradeNations", s.state.PreTradeNations);
    CheckNations(c, "PostMoveNations", s.state.PostMove.Nations);
    CheckTerr(c, "Terr", s.state.board.Terr);
    CheckTerr(c, "PostMoveTerr", s.state.PostMove.Terr);
    CheckCities(c, "CityBuilt", s.state.board.CityBuilt);
    CheckCities(c, "PostMoveCityBuilt", s.state.PostMove.CityBuilt);
    CheckStacks(c, "TradingStock", s.state.TradingStock);
    CheckStacks(c, "DiscardStack", s.state.DiscardStack);
    CheckStacks(c, "HeldDiscards", s.state.HeldDiscards);

    c.Range("CensusCount", s.state.CensusCount, 0, 10);
    // The fixed bound of 10 guards the read when CensusCount itself has failed; the turn order
    // below does the same with 8.
    for (int i = 0; i < s.state.CensusCount && i < 10; ++i) c.Range("CensusOrder entry", s.state.CensusOrder[i], 1, 13);
    c.Range("TurnOrderCount", s.state.TurnOrderCount, 0, 8);
    for (int i = 0; i < s.state.TurnOrderCount && i < 8; ++i) c.Range("TurnOrder entry", s.state.TurnOrder[i], 1, 13);

    c.Range("CounterOfferCnt", s.state.CounterOfferCnt, 0, kCounterOfferRows);
    for (int i = 0; i < s.state.CounterOfferCnt && i < kCounterOfferRows && c.ok(); ++i)
        CheckCounterOffer(c, "CounterOfferTable", i, s.state.CounterOfferTable[i]);
    c.Range("RankedCnt", s.state.RankedCnt, 0, kRankedRows);
    for (int i = 0; i < s.state.RankedCnt && i < kRankedRows && c.ok(); ++i) {
        CheckCounterOffer(c, "RankedResponses", i, s.state.RankedResponses[i].response);
        // Bounded as a row number, so the highest value is one below the number of rows.
        c.Range("RankedResponses index", s.state.RankedResponses[i].index, 0, kCounterOfferRows - 1);
        c.Range("RankedResponses preference", s.state.RankedResponses[i].preference, 0, 7);
    }

    const TradeLogRecord& log = s.state.TradeLog;
    c.Range("TradeLog count", log.count, 0, kTradeLogRows);
    for (int i = 0; i < log.count && i < kTradeLogRows && c.ok(); ++i) {
        for (int k = 0; k < 5; ++k)
            if (!ValidCard(log.offer_cards[i][k]) || !ValidCard(log.response_cards[i][k]))
                c.Fault("TradeLog entry %d holds a bad card", i);
        c.Range("TradeLog offerer", log.offerer[i], 0, 13);
        c.Range("TradeLog responder", log.responder[i], 0, 13);
    }
    for (int i = 0; i < 9 && c.ok(); ++i) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&s.state.PbemTradeRecords[i]);
        for (size_t k = 0; k < sizeof(TradeDetail); ++k) {
            // Bytes 8 and 17 of a TradeDetail are not card ids, so any value passes there. The
            // offsets tie this loop to the layout of the struct.
            const bool honest_byte = k == 8 || k == 17;
            if (!honest_byte && !ValidCard(b[k])) c.Fault("PbemTradeRecords[%d] holds card %d", i, b[k]);
        }
        if (s.state.PbemTraded[i] != 0 && s.state.PbemTraded[i] != 1 && s.state.PbemTraded[i] != 255)
            c.Fault("PbemTraded[%d] is %d", i, s.state.PbemTraded[i]);
    }

    for (int i = 0; i < 8 && c.ok(); ++i) {
        const PbemPlayer& p = s.state.PbemPlayers[i];
        c.Range("PbemPlayers nation", p.nation, 0, kLastPlayableNation);
        // 255 is let through beside the positions, so it is taken out before the range test.
        if (p.start_area != 255) c.Range("PbemPlayers start_area", p.start_area, 0, kPositions - 1);
        c.Terminated("a PbemPlayers name", p.name_address, sizeof p.name_address);
    }
    c.Range("PbemHost", s.state.PbemHost, 0, 7);
    c.Terminated("PbemBaseName", s.pbem_base_name, sizeof s.pbem_base_name);
    c.Terminated("FileName", s.state.FileName, sizeof s.state.FileName);

    for (int n = 0; n < 10 && c.ok(); ++n) {
        // StackBought may be -1 as well as a stack index; TargetStack has to be an index.
        c.Range("StackBought", s.state.StackBought[n], -1, kStacks - 1);
        c.Range("TargetStack", s.state.TargetStack[n], 0, kStacks - 1);
        c.Range("WantedCnt", s.state.WantedCnt[n], 0, 5);
        c.Range("BoughtCount", s.state.BoughtCount[n], 0, 5);
        for (int k = 0; k < s.state.BoughtCount[n] && k < 5; ++k) c.Range("BoughtList entry", s.state.BoughtList[n][k], 0, 23);
    }
    for (int r = 0; r < kPreRolledRows && c.ok(); ++r)
        for (int k = 0; k < kPreRolledCols; ++k) c.Range("PreRolled entry", s.state.PreRolled[r][k], 0, 29999);

    CheckMoves(c, s);
    // CheckAgreement uses the counts as loop limits without bounds of its own, so it may run only
    // when the ranges above have passed.
    if (c.ok()) CheckAgreement(c, s.state);
    return c.ok();
}
