/*
 * Runs a round as a state machine over Phase, where one call of RunRoundState does one state and
 * RunGameRounds repeats it until a state reports the end of the game. Phase is first looked up in
 * a table of regular states, which share one course of music, step, integrity check and autosave;
 * the others have handlers of their own. A state stores its successor in Phase before it
 * autosaves, so the save goes on with the next state. In a play-by-email game the turn ends after
 * that save, depending in several states on a flag that was cleared before the step and is read
 * after it.
 */
#include "core/shell/round_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "ai/ai_setup.h"
#include "ai/ai_state.h"
#include "calamity/calamity_phases.h"
#include "core/shell/autosave.h"
#include "core/shell/integrity.h"
#include "core/shell/save_files.h"
#include "core/state/config.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "pbem/pbem_turn.h"
#include "phases/conflict.h"
#include "phases/round_phases.h"
#include "platform/files.h"
#include "platform/system.h"
#include "trade/cards.h"
#include "trade/trade_phases.h"
#include "trade/trade_review.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/sound.h"

int16_t CityChoicePending, SupportChoicePending, AdvanceChoicePending, DiscardChoicePending;
int16_t OfferCnt;
// Indexed by a count of nations that ChooseStateAfterAcceptTrades caps at 8, the last entry, so a
// count of 9 would also read "Eight".
const char* const NumberWords[9] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};

namespace {

// The values index MusicNames, so their order has to match that table.
enum MusicKind { kTitleMusic, kMapMusic, kTradeMusic, kCalamityMusic };

struct MusicRow {
    uint8_t music;
    // A null effect makes PlayPhaseMusic end the sample in slot 2 instead of loading one.
    const char* effect;
    uint8_t flags;
};

// The first test is a range, so it depends on the trade phases being numbered without a foreign
// phase between PhaseAcquireGoods and PhaseCounterOffers. ACCEPT TRADES lies outside it and shares
// the calamity music.
MusicRow PhaseMusicRow(int phase) {
    if (phase >= PhaseAcquireGoods && phase <= PhaseCounterOffers) return {kTradeMusic, "marketpl.wav", 0};
    if (phase == PhaseAcceptTrades || phase == PhaseCalamities) return {kCalamityMusic, nullptr, 0};
    return {kMapMusic, nullptr, 0};
}

bool Pbem() { return (Options.flags & kOptPbem) != 0; }

struct StopCount {
    int after = -1;  // -1: not read yet
    int shown = 0;
};
StopCount g_stop;

// With a limit of 2 the first call raises shown to 1 and returns, and the second reaches 2 and
// ends the program. An unset variable, text without a leading number or a negative value gives 0,
// which never stops.
void CountShowAst() {
    if (g_stop.after < 0) {
        const std::string v = plat::Env("QUORVANE_STOP_AFTER_ROUNDS");
        g_stop.after = v.empty() ? 0 : std::max(0, std::atoi(v.c_str()));
    }
    ++g_stop.shown;
    if (g_stop.after > 0 && g_stop.shown >= g_stop.after) {
        ExitMessage[0] = '\0';
        ExitProgramWithStatus(0);
    }
}

// store the next state, check, autosave
void Tail(PhaseId finished, PhaseId next) {
    // Phase is set first because both the check and the autosave are meant to see the state to be
    // run next, not the finished one.
    Phase = next;
    CheckGameIntegrity();
    AutoSaveAfterPhase(finished);
}

void CopyPostMove() { Game.PostMove = Game.board; }

void LabelRoundButton() {
    char label[8];
    std::snprintf(label, sizeof label, "%d", Round);
    // The set is searched first, so a set without the round button is left alone.
    for (int i = 0; i < GameScreenButtons.count; ++i)
        if (GameScreenButtons.buttons[i].id == ButtonRound) SetButtonLabel(GameScreenButtons, ButtonRound, label);
}

// The steps of the regular states.

void TaxationStep() {
    FillPreRolledTable();
    TaxationPhase();
}

void ShipMaintenanceStep() {
    OrderNationsMilitaryLast();
    ShipMaintenancePhase();
}

void ShipConstructionStep() {
    OrderNationsMilitaryLast();
    DoShipContruction();
}

void ConflictStep() {
    CensusInvalid = 0;
    Options.flags &= static_cast<uint16_t>(~kOptMovesRecorded);
    TakePreMoveBoard();
    ResolveConflicts(1);
}

void CityConstructionStep() {
    CityChoicePending = 0;
    DoCityConstruction();
}

void RemoveSurplusStep() { RemoveSurplusPopulation(1); }

void AcquireGoodsStep() {
    CardDrawPending = 0;
    DrawTradingCards();
}

void CitySupportAfterCalamitiesStep() {
    SupportChoicePending = 0;
    CheckCitySupport();
    SlaveRevoltLosses[0] = SlaveRevoltLosses[1] = 0;
}

// A play-by-email game leaves the wrap-up out here and shows it in StateShowAst.
void AcquireAdvancesStep() {
    AdvanceChoicePending = 0;
    AcquireAdvances();
    if (!Pbem()) ShowAcquisitionWrapup();
}

void DiscardExcessStep() {
    DiscardChoicePending = 0;
    CheckExcessGoods();
}

bool CityChoiceMade() { return CityChoicePending == 1; }
bool CardDrawMade() { return CardDrawPending == 1; }
// Neither the second city support nor the purchase of advances ends a turn itself. Their flags
// stay up until the discards are done, and one turn end then covers all three choices.
bool ChoiceMadeAfterCalamities() { return SupportChoicePending || AdvanceChoicePending || DiscardChoicePending; }

// A state that plays its music (or not), runs its step, goes on to the next state with the check
// and the autosave, and in a play-by-email game may end the player's turn there.
struct RegularState {
    PhaseId state;
    bool music;  // PlayPhaseMusic before the step
    void (*step)();
    PhaseId next;
    // Null where the turn does not end after the state.
    bool (*turn_ends)();  // after the autosave of a play-by-email game: the player had a choice here
};

// Each row names its successor, and the chain leaves the table where a state needs its own
// handler: ship construction leads to movement, surplus removal to city support, and the drawing
// of cards to the offers. A state listed here is not looked for in RunIrregularState.
constexpr RegularState kRegularStates[] = {
    {PhaseTaxation, true, TaxationStep, PhasePopulationExpansion, nullptr},
    {PhasePopulationExpansion, true, PopulationExpansionPhase, PhaseCensus, nullptr},
    {PhaseCensus, true, SortNationsByCensus, PhaseShipMaintenance, nullptr},
    {PhaseShipMaintenance, true, ShipMaintenanceStep, PhaseShipConstruction, nullptr},
    {PhaseShipConstruction, true, ShipConstructionStep, PhaseMovement, nullptr},
    {PhaseConflict, true, ConflictStep, PhaseCityConstruction, nullptr},
    {PhaseCityConstruction, true, CityConstructionStep, PhaseRemoveSurplus, CityChoiceMade},
    {PhaseRemoveSurplus, true, RemoveSurplusStep, PhaseCitySupport, nullptr},
    {PhaseAcquireGoods, false, AcquireGoodsStep, PhaseDeclareOffers, CardDrawMade},
    {PhaseMonotheismConvert, false, ResolveMonotheism, PhaseCitySupport2, nullptr},
    {PhaseCitySupport2, true, CitySupportAfterCalamitiesStep, PhaseAcquireAdvances, nullptr},
    {PhaseAcquireAdvances, true, AcquireAdvancesStep, PhaseDiscardExcess, nullptr},
    {PhaseDiscardExcess, true, DiscardExcessStep, PhaseShowAst, ChoiceMadeAfterCalamities},
};

// A null result sends RunRoundState on to RunIrregularState.
const RegularState* RegularStateOf(int phase) {
    for (const RegularState& s : kRegularStates)
        if (s.state == phase) return &s;
    return nullptr;
}

void RunRegularState(const RegularState& s) {
    if (s.music) PlayPhaseMusic();
    s.step();
    Tail(s.state, s.next);
    // This comes after Tail, so the autosave is written before the turn can end.
    if (s.turn_ends != nullptr && Pbem() && s.turn_ends()) EndPbemTurn();
}

// The states with ways of their own.

void StateMovement() {
    PlayPhaseMusic();
    movement();
    // The board after movement is kept before Tail runs, so that the copy is in place when the
    // autosave is written.
    CopyPostMove();
    PlaybackReady = 1;
    PlaybackRound = Round;
    Tail(PhaseMovement, Pbem() ? PhaseViewMovement : PhaseConflict);
    if (Pbem()) {
        AskBuyTradeCard();
        EndPbemTurn();
    }
}

// Reached in play-by-email games only; it writes no autosave.
void StateViewMovement() {
    PlayPhaseMusic();
    CensusInvalid = 0;
    // The check runs on both sides of PBEMViewer, so damage done by the viewer shows up before the
    // conflicts start.
    CheckGameIntegrity();
    PBEMViewer();
    Options.flags &= static_cast<uint16_t>(~kOptMovesRecorded);
    CheckGameIntegrity();
    Phase = PhaseConflict;
}

// The trade sessions start after the autosave, which keeps the session count of before.
void StateCitySupport() {
    PlayPhaseMusic();
    SupportChoicePending = 0;
    CheckCitySupport();
    Tail(PhaseCitySupport, PhaseAcquireGoods);
    TradeSession = 1;
    if (Pbem() && SupportChoicePending == 1) EndPbemTurn();
}

void StateDeclareOffers() {
    if (SitOut) {
        ShowTradingWrapup();
        SitOutTradeSession();
    }
    if (TradingIsPossible()) {
        TradingEverPossible = 1;
        PlayPhaseMusic();
        // The first session has no earlier one to review, so the review starts with the second.
        if (Pbem() && TradeSession >= 2) {
            ReviewTradeDetails();
            ShowTradingWrapup();
        }
        DeclareTradeOffers();
        Tail(PhaseDeclareOffers, PhaseCounterOffers);
        // The wishes for another session are cleared for each new one, since
        // CountNationsForAnotherSession counts those that stand at 1 after ACCEPT TRADES.
        for (int n = 0; n <= 9; ++n) WantsTrade[n] = 0;
        if (Pbem()) EndPbemTurn();
        return;
    }
    // No message appears as long as TradingEverPossible is still 0.
    if (TradingEverPossible) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "Lack of nations with sufficient trade goods (%d min) cancels this round of trading.",
                      MinGoods(Options));
        ShowMessageContinue(text);
    }
    // This way out skips Tail, so a cancelled session makes no integrity check and no autosave
    // before the calamities.
    Phase = PhaseCalamities;
}

void StateCounterOffers() {
    if (SitOut) SitOutTradeSession();
    PlayPhaseMusic();
    MakeCounterOffers();
    Tail(PhaseCounterOffers, PhaseAcceptTrades);
    if (Pbem() && OfferCnt != 0) EndPbemTurn();
}

// The check comes before the choice of the next state, which may show the trading wrap-up.
void StateAcceptTrades() {
    if (SitOut) SitOutTradeSession();
    PlayPhaseMusic();
    // Emptied before the trades because ChooseStateAfterAcceptTrades takes a count of 0 to mean
    // that this session brought no trade.
    TradeLog.count = 0;
    AcceptancePending = 0;
    AcceptTrades();
    CheckGameIntegrity();
    // This has to precede the autosave, as it may raise TradeSession, and the saved session count
    // must fit the saved state.
    Phase = ChooseStateAfterAcceptTrades();
    AutoSaveAfterPhase(PhaseAcceptTrades);
    if (Pbem()) {
        AcceptancePending = 1;
        EndPbemTurn();
    }
}

void StateCalamities() {
    if (Pbem()) {
        // The trading wrap-up of a play-by-email game comes with the music of ACCEPT TRADES.
        const uint8_t saved = Phase;
        // PlayPhaseMusic takes its row from Phase, so Phase is lent to it for the call and put
        // back before the wrap-up.
        Phase = PhaseAcceptTrades;
        PlayPhaseMusic();
        Phase = saved;
        ShowTradingWrapup();
        ReviewTradeDetails();
    }
    // The trading state is reset here, so the next round starts with session 1 and nobody sitting
    // out.
    TradeSession = 1;
    SitOut = 0;
    HeldDiscardsPending = 0;
    // Cleared on both sides of ResolveCalamities, which therefore starts from zero and passes no
    // losses on to the later states.
    SlaveRevoltLosses[0] = SlaveRevoltLosses[1] = 0;
    ResolveCalamities();
    SlaveRevoltLosses[0] = SlaveRevoltLosses[1] = 0;
    Tail(PhaseCalamities, PhaseMonotheismConvert);
    if (Pbem()) HoldBackDiscardPiles();
}

// True when the game ended.
bool StateShowAst() {
    PlayPhaseMusic();
    // Written before the chart step, so the end-of-round save holds the game as it was before that
    // step.
    AutoSaveEndOfRound();
    if (Pbem()) ShowAcquisitionWrapup();
    if (AstChartStepEndsGame()) {
        AutoSaveEndOfGame();
        plat::RemoveFile("savgameb.dat");
        // RunRoundState returns at once when the game has ended and skips its own elimination
        // check, so it is made here.
        CheckEliminations();
        return true;
    }
    Phase = PhaseTaxation;
    AutoSaveAfterPhase(PhaseShowAst);
    // Counted after the autosave, so a run stopped by the limit leaves its last round saved.
    CountShowAst();
    return false;
}

// True when the game ended.
bool RunIrregularState() {
    switch (Phase) {
        case PhaseMovement: StateMovement(); break;
        case PhaseViewMovement: StateViewMovement(); break;
        case PhaseCitySupport: StateCitySupport(); break;
        case PhaseDeclareOffers: StateDeclareOffers(); break;
        case PhaseCounterOffers: StateCounterOffers(); break;
        case PhaseAcceptTrades: StateAcceptTrades(); break;
        case PhaseCalamities: StateCalamities(); break;
        case PhaseShowAst: return StateShowAst();
        // No step runs in this call; only Phase changes, and the next call starts with taxation.
        default: Phase = PhaseTaxation; break;  // a state outside the round starts it again
    }
    return false;
}

}  // namespace

// The count of shown states starts again as well, so the limit counts from this call.
void SetStopAfterRounds(int rounds) { g_stop = StopCount{rounds, 0}; }

// The integer division pairs the settings: 8 and 9 both give 4 * 127 / 9 = 56, while 0 and 1 give
// 0, which is raised to 1. The result for 0..9 therefore lies between 1 and 56.
int LoopingEffectVolume(int effects_volume) {
    const int v = ((effects_volume / 2) * 127) / 9;
    return v == 0 ? 1 : v;
}

void PlayPhaseMusic() {
    // A Phase beyond the known ones takes the row of phase 0 instead of being used as it is.
    const MusicRow row = PhaseMusicRow(Phase < kPhaseCount ? Phase : 0);
    // The title music is ended even when music is switched off, before the setting is looked at.
    if (strcasecmp(PlayingMusicName(), MusicNames[kTitleMusic]) == 0) EndMusic();
    if (ConfigFlag(kCfgMusic)) PlayMusic(MusicNames[row.music], row.flags);
    if (!ConfigFlag(kCfgSoundEffects)) return;
    if (row.effect == nullptr) {
        EndEffectSample(2);
        return;
    }
    LoadEffect(2, row.effect);
    if (DigitalSoundPresent) StartEffect(2, LoopingEffectVolume(EffectsVolume()), 0);
}

int TradingIsPossible() {
    int holders = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind != kNotInPlay && CardsHeld(n) >= MinGoods(Options)) ++holders;
    // A trade needs two partners, so a single nation with enough cards is not sufficient.
    return holders >= 2 ? 1 : 0;
}

int CountNationsForAnotherSession() {
    int count = 0;
    for (int j = 1; j <= kLastPlayableNation; ++j) {
        if (WantsTrade[j] != 1) continue;
        // Nations not played by a human need at least 6 cards: with a minimum of 3 a human may go
        // on with 3 cards and a computer with 6, while a minimum of 8 holds for both.
        const int threshold =
            Nations[j].player_kind == kHuman ? MinGoods(Options) : std::max(MinGoods(Options), 6);
        if (CardsHeld(j) >= threshold) ++count;
    }
    return count;
}

PhaseId ChooseStateAfterAcceptTrades() {
    int count = 0;
    // Without play-by-email a session that brought no trade leaves count at 0, and so trading ends
    // whatever the nations wished.
    if (TradeLog.count != 0 || Pbem()) {
        if (!Pbem()) ShowTradingWrapup();
        count = CountNationsForAnotherSession();
    }
    // Half of the nations, rounded up, have to want another session: 7 nations need 4. The option
    // lowers this to 2.
    const int needed = (Options.flags & kOptTwoForTradeRound) ? 2 : (NationsInGame + 1) / 2;
    if (count < needed || TradeSession >= MaxSessions(Options)) return PhaseCalamities;
    // Raised before the message, which names the coming session.
    ++TradeSession;
    if (Pbem()) {
        char text[120];
        std::snprintf(text, sizeof text, "%s nations have indicated their desire\nto have Trade Session %d",
                      NumberWords[std::min(count, 8)], TradeSession);
        ShowMessageContinue(text);
    }
    return PhaseDeclareOffers;
}

bool RunRoundState() {
    // Effect slot 0 is emptied before these two states, and a playing sample is ended before its
    // slot is freed.
    if ((Phase == PhaseCalamities || Phase == PhaseMonotheismConvert) && DigitalSoundPresent) {
        if (AnySamplePlaying()) EndEffectSample(0);
        SetEffectLoopCount(0, 1);
        if (EffectLoaded(0)) FreeEffectSlot(0);
    }
    LabelRoundButton();
    PrepareComputerState();
    if (const RegularState* regular = RegularStateOf(Phase))
        RunRegularState(*regular);
    else if (RunIrregularState())
        return true;
    // Reached after each state that did not end the game, with Phase already naming the next one.
    CheckEliminations();
    return false;
}

void RunGameRounds() {
    // The body is empty because RunRoundState does the work and leaves the next state in Phase.
    while (!RunRoundState()) {
    }
    ShowFinalStandings();
    ExitMessage[0] = '\0';
    ExitProgram();
}
