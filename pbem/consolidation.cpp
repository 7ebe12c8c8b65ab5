/*
 * Merges the turn-in files of one play-by-mail step into a single game and prepares the answer
 * file for each nation. ConsolidateTurnIns picks a base file, refuses files whose shared state
 * disagrees with it, and loads the base into the global Game. From there either AcceptanceMerge
 * carries out the trades or GeneralMerge rebuilds the board from each nation's own file;
 * CommonTail then settles what is still pending and BuildFiles writes the results. The helpers
 * work on the global state, so their order matters and two merges cannot overlap.
 */
#include "pbem/consolidation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/shell/integrity.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "phases/round_phases.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/offers.h"
#include "trade/trade_execution.h"
#include "trade/trade_phases.h"

namespace {

// A session without offers (or without responses) skips ACCEPT TRADES and goes on at
// CALAMITIES; what that acceptance would have cleared is cleared here, so that the trading
// wrap-up and the review never show the trades of an earlier session again.
void EndSessionWithoutAcceptance() {
    Game.Phase = PhaseCalamities;
    TradeLog.count = 0;
    // 255 stands for no trade; RunPreferencePasses writes 0 for the offerer and 1 for the
    // responder.
    std::memset(PbemTraded, 255, sizeof PbemTraded);
}

constexpr int kPirates = 10;
constexpr int kLastBoardNation = 13;
constexpr int kPriceOfNinthStackCard = 18;

bool Played(int n) { return n >= 1 && n <= kLastPlayableNation; }

// Territory entries, ships and cities of nation n from the state into the board.
void CopyNationEntries(const GameState& from, Board& to, int n) {
    for (int k = 0; k < kTerrRecords; ++k) {
        const TerrRecord& s = from.board.Terr[k];
        TerrRecord& d = to.Terr[k];
        d.OccpNat[n - 1] = s.OccpNat[n - 1];
        d.NumTok[n - 1] = s.NumTok[n - 1];
        // The ship, unmoved and loss entries are copied for playable nations only; nations 10 to
        // 13 have just tokens.
        if (n <= kLastPlayableNation) {
            d.ships[n - 1] = s.ships[n - 1];
            d.selected_ship[n - 1] = s.selected_ship[n - 1];
            d.unmoved[n - 1] = s.unmoved[n - 1];
            d.loss_mark[n - 1] = s.loss_mark[n - 1];
        }
        // Counts up from the zeroed work board, so each nation may be copied only once per merge.
        if (s.OccpNat[n - 1] != 0) ++d.NumOccupyingNations;
    }
    for (int p = 0; p < kPositions; ++p) {
        const CitySite& c = from.board.CityBuilt[p];
        // A nation's file speaks only for cities it owns itself. Sites that are merely planned are
        // not carried over.
        if ((c.flags & kCityPresent) != 0 && c.owner == n) to.CityBuilt[p] = c;
    }
}

// Each file's discards are the cards above the piles of the answer it was played from.
void MergeDiscards(const std::vector<TurnIn>& turn_ins, const GameState* sent, CardStack* out) {
    for (int k = 0; k < kStacks; ++k) {
        out[k] = CardStack{};
        CardStack prefix{};
        if (sent != nullptr) prefix = sent->DiscardStack[k];
        out[k] = prefix;
        for (const TurnIn& t : turn_ins) {
            const CardStack& pile = t.state().DiscardStack[k];
            // If the pile still begins with the cards sent out, only those above them are new;
            // otherwise the whole pile counts as the nation's own. With 4 cards sent and files
            // holding 6 and 5, the result has 4 + 2 + 1 = 7.
            const bool starts = prefix.count <= pile.count &&
                                std::memcmp(prefix.cards, pile.cards, static_cast<size_t>(prefix.count)) == 0;
            CardStack own{};
            const int first = starts ? prefix.count : 0;
            own.count = static_cast<int16_t>(pile.count - first);
            std::memcpy(own.cards, pile.cards + first, static_cast<size_t>(own.count));
            // AppendDiscardPiles handles all stacks at once, so the cards travel in an otherwise
            // empty set whose zero counts it skips.
            CardStack single[kStacks]{};
            single[k] = own;
            AppendDiscardPiles(single, out);
        }
    }
}

// A response is identified by its offerer and responder together; -1 tells ExecutePbemTrade that
// it is no longer in the table.
int RowOfResponse(const CounterOffer& response) {
    for (int i = 0; i < CounterOfferCnt; ++i)
        if (CounterOfferTable[i].offerer == response.offerer && CounterOfferTable[i].responder == response.responder)
            return i;
    return -1;
}

// Starts from an empty board and takes each nation's holdings, cards, declarations and recorded
// moves from its own turn-in. A playable nation's tokens, ships and cities reach the new board
// only that way, while nations 10 to 13 keep those of the base file.
void GeneralMerge(std::vector<TurnIn>& turn_ins, int consolidation_phase, int base, const GameState* sent) {
    const uint8_t S = Game.Phase;
    Board work{};
    for (int k = 0; k < kTerrRecords; ++k) work.Terr[k].index = static_cast<uint8_t>(k);
    for (int n = 0; n <= 11; ++n) work.Nations[n] = Game.board.Nations[n];
    for (int n = 12; n <= kLastBoardNation; ++n) work.Nations[n] = Game.board.Nations[n];
    uint8_t wants[12] = {};
    CounterOffer offers[kCounterOfferRows]{};
    int offer_count = 0;
    const int16_t* turn_order = turn_ins[static_cast<size_t>(base)].state().TurnOrder;
    bool order_taken = false;
    // The loop below overwrites parts of Game, so this copy keeps the base state for restoring a
    // nation and for the entries of nations 10 to 13.
    const GameState shared = Game;
    for (TurnIn& t : turn_ins) {
        const int n = t.nation;
        GameState& st = t.file->state;
        if (consolidation_phase == PhaseAcceptTrades && S == PhaseDeclareOffers) {
            // CardsHeld takes only a nation number, so the file's nation is put into Game for the
            // count and the shared one put back afterwards. A nation below the minimum is marked
            // as sitting out before the turn order is chosen.
            Game.board.Nations[n] = st.board.Nations[n];
            if (CardsHeld(n) < MinGoods(Options)) st.SitOut = 1;
            Game.board.Nations[n] = shared.board.Nations[n];
        }
        // The order comes from the first file not sitting out, judged after the marking above; if
        // none is left, the base file's order stands.
        if (!order_taken && st.SitOut == 0) {
            turn_order = st.TurnOrder;
            order_taken = true;
        }
        wants[n] = st.WantsTrade[n];
        work.Nations[n] = st.board.Nations[n];
        Game.BuyDeclaration[n] = st.BuyDeclaration[n];
        Game.BoughtCount[n] = st.BoughtCount[n];
        std::memcpy(Game.BoughtList[n], st.BoughtList[n], sizeof Game.BoughtList[n]);
        std::memcpy(Game.GoodsUsed[n], st.GoodsUsed[n], sizeof Game.GoodsUsed[n]);
        if ((Options.flags & kOptMovesRecorded) != 0) {
            Game.MoveLists[n] = st.MoveLists[n];
            Game.MoveCount[n] = st.MoveCount[n];
        }
        // Each file adds only the responses its own nation gave, so other nations' responses
        // repeated in it are not counted twice.
        if (S == PhaseAcceptTrades)
            for (int i = 0; i < st.CounterOfferCnt && i < kCounterOfferRows; ++i)
                if (st.CounterOfferTable[i].responder == n && offer_count < kCounterOfferRows)
                    offers[offer_count++] = st.CounterOfferTable[i];
        CopyNationEntries(st, work, n);
    }
    for (int n = kPirates; n <= kLastBoardNation; ++n) CopyNationEntries(shared, work, n);
    Game.board = work;
    std::memcpy(Game.WantsTrade, wants, sizeof wants);
    std::memcpy(Game.TurnOrder, turn_order, sizeof Game.TurnOrder);
    MergeDiscards(turn_ins, sent, Game.DiscardStack);
    // Held discards go on top of the merged piles. Counts and flag are cleared together so that a
    // later merge does not add them again.
    if (HeldDiscardsPending != 0) {
        AppendDiscardPiles(HeldDiscards, DiscardStack);
        for (CardStack& pile : HeldDiscards) pile.count = 0;
        HeldDiscardsPending = 0;
    }
    if (S == PhaseAcceptTrades) {
        std::memcpy(CounterOfferTable, offers, sizeof offers);
        CounterOfferCnt = static_cast<int16_t>(offer_count);
        if (offer_count == 0) EndSessionWithoutAcceptance();
    }
}

// The responses to nation m's offer in m's own file, with the ranks m gave them.
struct Preferences {
    RankedResponse entries[kRankedRows]{};
    bool cancelled[kRankedRows]{};
    int count = 0;
};

// Drops each remaining response that involves either partner, as offerer or as responder. After a
// trade between 2 and 5, the whole lists of 2 and 5 are cancelled, and so are their responses in
// the lists of other nations.
void CancelAfterTrade(Preferences* prefs, int o, int p) {
    for (int q = 1; q <= kLastPlayableNation; ++q) {
        Preferences& k = prefs[q];
        for (int j = 0; j < k.count; ++j) {
            const int responder = k.entries[j].response.responder;
            if (q == o || q == p || responder == o || responder == p) k.cancelled[j] = true;
        }
    }
}

// The passes over m's preferences, best rank first; a pass that meets no valid preference ends them.
void RunPreferencePasses(int m, Preferences* prefs, int log_session) {
    Preferences& own = prefs[m];
    for (int r = 1; r <= kRankedRows; ++r) {
        bool any_valid = false;
        for (int j = 0; j < own.count; ++j) {
            // Preference 0 means the response was not ranked, so it is never traded and does not
            // keep the passes going.
            if (own.cancelled[j] || own.entries[j].preference == 0) continue;
            any_valid = true;
            // A gap in the ranks is harmless: with ranks 1 and 3, pass 2 trades nothing but still
            // finds a valid entry, so pass 3 is reached.
            if (own.entries[j].preference != r) continue;
            const int responder = own.entries[j].response.responder;
            // RankedResponses holds the current ranking, whose order may differ from that in m's
            // file, so the row is found again by responder. If it has gone, the next preference is
            // tried.
            int k = 0;
            while (k < RankedCnt && RankedResponses[k].response.responder != responder) ++k;
            if (k == RankedCnt) continue;
            const int16_t session = TradeSession;
            // ExecutePbemTrade logs the trade under TradeSession, so the session of the acceptance
            // is put in for the call and the real one restored whether or not it succeeds.
            TradeSession = static_cast<int16_t>(log_session);
            const bool done = ExecutePbemTrade(k);
            TradeSession = session;
            if (!done) continue;
            // Both partners keep the same record; PbemTraded tells which side each was on.
            PbemTradeRecords[m - 1] = CurTradeDetail;
            PbemTradeRecords[responder - 1] = CurTradeDetail;
            PbemTraded[m - 1] = 0;
            PbemTraded[responder - 1] = 1;
            CancelAfterTrade(prefs, m, responder);
            return;
        }
        if (!any_valid) return;
    }
}

// Keeps the base file's board and takes from each turn-in only its ranked preferences, its wish to
// trade again and its acceptance mark. The trades are then carried out here in turn order, so an
// earlier nation's trade can remove a later nation's choice.
void AcceptanceMerge(std::vector<TurnIn>& turn_ins, int16_t* acceptance) {
    Preferences prefs[10];
    uint8_t wants[12] = {};
    std::memcpy(wants, Game.WantsTrade, sizeof wants);
    for (size_t i = 0; i < turn_ins.size(); ++i) {
        const TurnIn& t = turn_ins[i];
        const int n = t.nation;
        const GameState& st = t.state();
        Preferences& k = prefs[n];
        // Only responses to the nation's own offer are kept, and count grows only for those, so
        // entries has no gaps.
        for (int j = 0; j < st.RankedCnt && j < kRankedRows; ++j)
            if (st.RankedResponses[j].response.offerer == n) k.entries[k.count++] = st.RankedResponses[j];
        wants[n] = st.WantsTrade[n];
        acceptance[i] = st.SitOut != 0 ? 0 : st.AcceptancePending;
    }
    std::memcpy(WantsTrade, wants, sizeof wants);
    // The snapshot must be taken before the first trade changes any hand.
    std::memcpy(PreTradeNations, Nations, sizeof PreTradeNations);
    std::memset(PbemTraded, 255, sizeof PbemTraded);
    CollectOffers();
    TradeLog.count = 0;
    for (int i = 0; i < CounterOfferCnt; ++i) {
        CounterOffer& c = CounterOfferTable[i];
        SetResponseShownCards(c);
        // Counts the cards before the first empty slot, at most three, so that zeros are not
        // shuffled in among them: 4, 7, 0 shuffles two cards.
        int leading = 0;
        while (leading < 3 && c.shown[leading] != 0) ++leading;
        ShuffleCards(leading, c.shown);
    }
    // The trades belong to the session the answers opened; a base file going on to another
    // session already carries the next number.
    const int log_session = Game.Phase == PhaseDeclareOffers ? TradeSession - 1 : TradeSession;
    for (int idx = 0; idx < TurnOrderCount && idx < 8; ++idx) {
        const int m = TurnOrder[idx];
        if (!Played(m) || !InPlay(m)) continue;
        // Ranked anew for each nation, because trades made earlier in this loop withdraw offers
        // and responses.
        RankResponses(m);
        if (Nations[m].offer.truly_stated[0] == 0) continue;
        RunPreferencePasses(m, prefs, log_session);
    }
    // Both partners review their trade: a responder without an offer of its own sat the
    // acceptance out, and its turn-in (the host's) carries no acceptance.
    for (size_t i = 0; i < turn_ins.size(); ++i)
        if (PbemTraded[turn_ins[i].nation - 1] != 255) acceptance[i] = 1;
}

// Deals one card, or two with the option, from each stack up to the number of cities, then the
// bought cards. A nation with 3 cities and the option draws two cards from each of the first three
// stacks. Turn order decides who draws first.
void RepeatDeal() {
    const int draws = (Options.flags & kOptTwoPerCity) != 0 ? 2 : 1;
    for (int idx = 0; idx < TurnOrderCount && idx < 8; ++idx) {
        const int n = TurnOrder[idx];
        if (!Played(n) || !InPlay(n)) continue;
        Nation& nat = Nations[n];
        for (int c = 1; c <= nat.cities_built && c <= kStacks; ++c)
            for (int d = 0; d < draws; ++d) DrawFromStack(c - 1, n);
        // The draw comes before the payment, so a draw that yields nothing costs nothing and ends
        // the purchases. A treasury of 40 with 3 cards wanted pays twice, 40 to 22 to 4, and
        // stops; the price moves into stock.
        for (int b = 0; b < nat.cards_bought; ++b) {
            if (nat.treasury < kPriceOfNinthStackCard) break;
            if (DrawFromStack(kStacks - 1, n) == 0) break;
            nat.treasury = static_cast<decltype(nat.treasury)>(nat.treasury - kPriceOfNinthStackCard);
            nat.stock = static_cast<decltype(nat.stock)>(nat.stock + kPriceOfNinthStackCard);
        }
    }
    CardDrawPending = 0;
}

// Settles what the merged state still has pending. The discards are restored before the deal, so
// the deal draws from the piles as they stand afterwards, and each flag handled is cleared so the
// answer files do not repeat the step.
void CommonTail(const std::vector<TurnIn>& turn_ins) {
    if (CensusInvalid != 0) SortNationsByCensus();
    if (ReturnPilesPending != 0) {
        RestoreDiscardPiles();
        ReturnPilesPending = 0;
    }
    if (CardDrawPending != 0) RepeatDeal();
    if (Game.Phase == PhaseCounterOffers) {
        // Without a single offer among the turn-ins there is nothing to respond to, so the files
        // go out at CALAMITIES instead.
        bool any = false;
        for (const TurnIn& t : turn_ins) any = any || Nations[t.nation].offer.truly_stated[0] != 0;
        if (!any) EndSessionWithoutAcceptance();
    }
}

std::string Upper(const char* s) {
    std::string u = s;
    // The cast matters: toupper is undefined for negative char values other than EOF.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The next state the round driver would choose for a nation sitting out ACCEPT TRADES. The file
// keeps its SitOut mark even when the session ends: the host wrote it, nobody played it, and the
// next consolidation must not take it for its base file, whose shared state no played turn-in
// after the acceptance shuffles would agree with.
void SitOutAfterAcceptTrades(GameState& t) {
    int count = 0;
    for (int j = 1; j <= kLastPlayableNation; ++j)
        if (t.WantsTrade[j] == 1 && CardsHeld(j) >= MinGoods(t.Options)) ++count;
    // Two nations are enough under the option, otherwise half of those in the game, rounded up: 5
    // nations need (5 + 1) / 2 = 3.
    const int needed = (t.Options.flags & kOptTwoForTradeRound) != 0 ? 2 : (NationsInGame + 1) / 2;
    t.AcceptancePending = 1;
    // Too few willing nations or the last allowed session ends trading; otherwise a further
    // session opens with its number raised.
    if (count < needed || t.TradeSession >= MaxSessions(t.Options)) {
        t.Phase = PhaseCalamities;
    } else {
        t.Phase = PhaseDeclareOffers;
        ++t.TradeSession;
    }
}

void SetFileName(GameState& s, const std::string& name) {
    // Clearing the whole field first keeps the tail of a longer old name out of the saved state; a
    // name too long for the field is cut.
    std::memset(s.FileName, 0, sizeof s.FileName);
    std::snprintf(s.FileName, sizeof s.FileName, "%s", name.c_str());
}

// Writes one answer per turn-in as a copy of the merged Game that differs in its nation, local
// flag, sit-out mark, acceptance and file name. The index i is shared by turn_ins, acceptance and
// the slots, so their order must match.
void BuildFiles(const std::vector<TurnIn>& turn_ins, const int16_t* acceptance, int local_slot,
                ConsolidationResult* out) {
    const int R = Game.Round, S = Game.Phase;
    const char* letter = SessionLetter(TradeSession);
    char suffix[16];
    // Round and phase are cut to two digits each: round 112 in phase 7 gives 1207, the same as
    // round 12.
    std::snprintf(suffix, sizeof suffix, "%02d%02d.PL%s", R % 100, S % 100, letter);
    out->suffix = suffix;
    std::vector<PendingExchangeFile> sit_outs;
    for (size_t i = 0; i < turn_ins.size(); ++i) {
        const int n = turn_ins[i].nation;
        const std::string base = ExchangeBaseName(n, R, S);
        const std::string name = AnswerFileName(n, R, S, TradeSession);
        const bool local = static_cast<int>(i) == local_slot;
        GameState a = Game;
        a.Options.file_nation = static_cast<int8_t>(n);
        a.Options.flags = static_cast<uint16_t>(local ? a.Options.flags | kOptLocalFile : a.Options.flags & ~kOptLocalFile);
        a.SitOut = 0;
        // In ACCEPT TRADES a nation without an offer has nothing to accept; in the two offer
        // phases a nation with fewer cards than the minimum cannot take part.
        if (S == PhaseAcceptTrades && Nations[n].offer.truly_stated[0] == 0) a.SitOut = 1;
        if ((S == PhaseDeclareOffers || S == PhaseCounterOffers) && CardsHeld(n) < MinGoods(Options)) a.SitOut = 1;
        a.AcceptancePending = acceptance[i];
        SetFileName(a, name);
        const std::string description = "PBEM file for " + Upper(NationName[n]);
        out->files.push_back(ExchangeFileOf(local ? "" : kPbemOutDir, a, PbemBaseName, description.c_str()));
        if (!local) {
            out->listed_slots.push_back(static_cast<int>(i));
            out->outgoing.push_back(name);
        }
        if (a.SitOut == 0) continue;
        // A nation sitting out also gets its turn-in written now. It starts from the answer just
        // stored, so the changes below do not reach that answer.
        GameState t = a;
        if (S == PhaseAcceptTrades) SitOutAfterAcceptTrades(t);
        t.board.Nations[n].offer.truly_stated[0] = 0;
        const std::string hst = TurnInFileName(base);
        SetFileName(t, hst);
        sit_outs.push_back(ExchangeFileOf("", t, base.c_str(), description.c_str()));
        out->sit_out_names.push_back(hst);
    }
    // Appended last, so the answers keep the turn-ins' order at the front of the list.
    for (PendingExchangeFile& f : sit_outs) out->files.push_back(std::move(f));
}

// Compares whole arrays, so cards left beyond a pile's count also make two stacks differ.
bool SameStacks(const CardStack* a, const CardStack* b) { return std::memcmp(a, b, sizeof(CardStack) * kStacks) == 0; }

}  // namespace

void AppendDiscardPiles(const CardStack* from, CardStack* to) {
    for (int k = 0; k < kStacks; ++k) {
        if (from[k].count <= 0 || from[k].count > kStackCards || to[k].count < 0) continue;
        // Cards that no longer fit are dropped: a pile two short of full takes 2 of 5.
        const int moved = std::min<int>(from[k].count, kStackCards - to[k].count);
        std::memcpy(to[k].cards + to[k].count, from[k].cards, static_cast<size_t>(moved));
        to[k].count = static_cast<int16_t>(to[k].count + moved);
    }
}

// Returns false before moving any card when the index, the pair, the offer or the table rows do
// not hold up. On success it exchanges the cards, logs the trade and withdraws what the two
// nations still had on offer.
bool ExecutePbemTrade(int rankedIndex) {
    if (rankedIndex < 0 || rankedIndex >= RankedCnt) return false;
    const CounterOffer response = RankedResponses[rankedIndex].response;
    const int o = response.offerer, p = response.responder;
    if (!Played(o) || !Played(p) || o == p || Nations[o].offer.truly_stated[0] == 0) return false;
    const int row = RowOfResponse(response);
    const int offer_row = OfferRowOf(o);
    if (row < 0 || offer_row < 0) return false;
    BuildTradeDetail(o, row);
    if (!ApplyTradeCards(o, p)) return false;
    // A full log does not stop the trade; it only goes unlisted.
    if (TradeLog.count < kTradeLogRows) {
        const int i = TradeLog.count++;
        // Five places are cleared but three filled, so the last two stay zero.
        std::memset(TradeLog.offer_cards[i], 0, 5);
        std::memset(TradeLog.response_cards[i], 0, 5);
        std::memcpy(TradeLog.offer_cards[i], OfferTable[offer_row].shown, 3);
        std::memcpy(TradeLog.response_cards[i], CounterOfferTable[row].shown, 3);
        TradeLog.offerer[i] = static_cast<uint8_t>(o);
        TradeLog.responder[i] = static_cast<uint8_t>(p);
        TradeLog.session[i] = static_cast<uint8_t>(TradeSession);
    }
    SortCalamities(o);
    SortCalamities(p);
    // The withdrawals come after the log entry, which still reads the offer and response rows.
    WithdrawOffer(o);
    WithdrawOffersOfPair(o, p);
    WithdrawResponsesBy(o, p);
    return true;
}

// The first file not sitting out becomes the base; -1 means none qualifies and the consolidation
// is refused.
int BaseTurnIn(const std::vector<TurnIn>& turn_ins) {
    for (size_t i = 0; i < turn_ins.size(); ++i)
        if (turn_ins[i].state().SitOut == 0) return static_cast<int>(i);
    return -1;
}

// Names the first shared part in which a file disagrees with the base, or returns an empty string
// when none does. What a player may change in a turn, such as its own nation's holdings, is not
// compared.
std::string SharedPartsDiffer(const GameState& base, const GameState& t) {
    if (t.Round != base.Round || t.Phase != base.Phase) return "round or state";
    if (t.TradeSession != base.TradeSession) return "trade session";
    if (t.RandomSeed != base.RandomSeed) return "random seed";
    if (!SameStacks(t.TradingStock, base.TradingStock)) return "draw piles";
    if (!SameStacks(t.HeldDiscards, base.HeldDiscards)) return "held discards";
    if (t.CardDrawPending != base.CardDrawPending || t.HeldDiscardsPending != base.HeldDiscardsPending ||
        t.ReturnPilesPending != base.ReturnPilesPending || t.CensusInvalid != base.CensusInvalid)
        return "pending flags";
    if (std::memcmp(t.PreRolled, base.PreRolled, sizeof t.PreRolled) != 0) return "random table";
    if (std::memcmp(t.PbemPlayers, base.PbemPlayers, sizeof t.PbemPlayers) != 0 || t.PbemHost != base.PbemHost)
        return "players";
    GameOptions a = t.Options, b = base.Options;
    // The file's nation and the local mark differ from file to file by design, so both are
    // levelled on copies before comparing.
    a.file_nation = b.file_nation = 0;
    a.flags &= static_cast<uint16_t>(~kOptLocalFile);
    b.flags &= static_cast<uint16_t>(~kOptLocalFile);
    if (std::memcmp(&a, &b, sizeof a) != 0) return "options";
    for (int n = kPirates; n <= kLastBoardNation; ++n) {
        if (std::memcmp(&t.board.Nations[n], &base.board.Nations[n], sizeof(Nation)) != 0) return "nations 10 to 13";
        for (int k = 0; k < kTerrRecords; ++k)
            if (t.board.Terr[k].OccpNat[n - 1] != base.board.Terr[k].OccpNat[n - 1] ||
                t.board.Terr[k].NumTok[n - 1] != base.board.Terr[k].NumTok[n - 1])
                return "tokens of nations 10 to 13";
    }
    for (int p = 0; p < kPositions; ++p) {
        const CitySite& x = t.board.CityBuilt[p];
        const CitySite& y = base.board.CityBuilt[p];
        // Only whether a city belongs to nations 10 and up is compared, since other cities may
        // have changed during the turn.
        if (((x.flags & kCityPresent) != 0 && x.owner >= kPirates) != ((y.flags & kCityPresent) != 0 && y.owner >= kPirates))
            return "pirate cities";
    }
    return "";
}

ConsolidationResult ConsolidateTurnIns(std::vector<TurnIn>& turn_ins, int consolidation_phase, const GameState* sent,
                                       const PlayerTable& edited) {
    ConsolidationResult out;
    const int base = BaseTurnIn(turn_ins);
    if (base < 0) {
        out.refused = "Every turn-in file of this consolidation sits out the trading session.\n";
        return out;
    }
    for (const TurnIn& t : turn_ins) {
        // Turn-ins of nations sitting out were written by the host and may carry other shared
        // state, so they are not checked.
        if (t.state().SitOut != 0) continue;
        const std::string why = SharedPartsDiffer(turn_ins[static_cast<size_t>(base)].state(), t.state());
        if (!why.empty()) {
            out.refused = t.name + " is an invalid save game.\n";
            return out;
        }
    }
    // Refusals up to here leave Game untouched; from this point on it is replaced, even if the
    // integrity check below fails.
    Game = turn_ins[static_cast<size_t>(base)].state();
    // The count is kept outside the loaded state, so it is worked out again before
    // SitOutAfterAcceptTrades needs it.
    NationsInGame = Options.humans + Options.computers;
    int16_t acceptance[8] = {};
    if (AcceptancePending != 0)
        AcceptanceMerge(turn_ins, acceptance);
    else
        GeneralMerge(turn_ins, consolidation_phase, base, sent);
    CommonTail(turn_ins);
    // The running host's answer stays here: its slot is the one of the table before any edit.
    out.local_slot = PbemHost;
    // An edited player table goes in only after the merge, because the files had to agree on the
    // old one.
    if (edited.edited) {
        std::memcpy(PbemPlayers, edited.players, sizeof PbemPlayers);
        PbemHost = edited.host;
    }
    // Checked after the last change to Game and before any file is built, so a refused result
    // carries no files.
    if (!GameStatePassesIntegrity(Game)) {
        out.refused = "The consolidated game fails its integrity checks.\n";
        return out;
    }
    BuildFiles(turn_ins, acceptance, out.local_slot, &out);
    return out;
}
