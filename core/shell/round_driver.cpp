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
#include "core/shell/save_files.h"
#include "core/state/config.h"
#include "core/state/exit.h"
#include "core/shell/integrity.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "pbem/pbem_turn.h"
#include "phases/round_phases.h"
#include "platform/files.h"
#include "platform/system.h"
#include "trade/trade_phases.h"
#include "trade/trade_review.h"
#include "trade/trade_state.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/sound.h"

int16_t CityChoicePending, SupportChoicePending, AdvanceChoicePending, DiscardChoicePending;
int16_t OfferCnt;
const char* const NumberWords[9] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};

namespace {

enum MusicKind { kTitleMusic, kMapMusic, kTradeMusic, kCalamityMusic };

struct MusicRow {
    uint8_t music;
    const char* effect;
    uint8_t flags;
};

MusicRow PhaseMusicRow(int phase) {
    if (phase >= 11 && phase <= 13) return {kTradeMusic, "marketpl.wav", 0};
    if (phase == 14 || phase == 15) return {kCalamityMusic, nullptr, 0};
    return {kMapMusic, nullptr, 0};
}

bool Pbem() { return (Options.flags & kOptPbem) != 0; }

struct StopCount {
    int after = -1;  // -1: not read yet
    int shown = 0;
};
StopCount g_stop;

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

// store the next state, check, autosave, check eliminations
void Tail(int finished, int next) {
    Phase = static_cast<uint8_t>(next);
    CheckGameIntegrity();
    AutoSaveAfterPhase(finished);
}

void CopyPostMove() {
    std::memcpy(PostMoveTerr, Terr, sizeof Terr);
    std::memcpy(PostMoveCityBuilt, CityBuilt, sizeof CityBuilt);
    std::memcpy(PostMoveNations, Nations, sizeof Nations);
}

void LabelRoundButton() {
    char label[8];
    std::snprintf(label, sizeof label, "%d", Round);
    for (int i = 0; i < GameScreenButtons.count; ++i)
        if (GameScreenButtons.buttons[i].id == 257) SetButtonLabel(GameScreenButtons, 257, label);
}

void StateDeclareOffers() {
    if (SitOut) {
        ShowTradingWrapup();
        SitOutTradeSession();
    }
    if (TradingIsPossible()) {
        TradingEverPossible = 1;
        PlayPhaseMusic();
        if (Pbem() && TradeSession >= 2) {
            ReviewTradeDetails();
            ShowTradingWrapup();
        }
        DeclareTradeOffers();
        Phase = 13;
        CheckGameIntegrity();
        AutoSaveAfterPhase(12);
        for (int n = 0; n <= 9; ++n) WantsTrade[n] = 0;
        if (Pbem()) EndPbemTurn();
        return;
    }
    if (TradingEverPossible) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "Lack of nations with sufficient trade goods (%d min) cancels this round of trading.",
                      MinGoods(Options));
        ShowMessageContinue(text);
    }
    Phase = 15;
}

void StateCalamities() {
    if (Pbem()) {
        const uint8_t saved = Phase;
        Phase = 14;
        PlayPhaseMusic();
        Phase = saved;
        ShowTradingWrapup();
        ReviewTradeDetails();
    }
    TradeSession = 1;
    SitOut = 0;
    HeldDiscardsPending = 0;
    SlaveRevoltLosses[0] = SlaveRevoltLosses[1] = 0;
    ResolveCalamities();
    SlaveRevoltLosses[0] = SlaveRevoltLosses[1] = 0;
    Phase = 16;
    CheckGameIntegrity();
    AutoSaveAfterPhase(15);
    if (Pbem()) {
        for (int s = 0; s < kStacks; ++s) {
            HeldDiscards[s] = DiscardStack[s];
            DiscardStack[s].count = 0;
        }
    }
}

// True when the game ended.
bool StateShowAst() {
    PlayPhaseMusic();
    AutoSaveEndOfRound();
    if (Pbem()) ShowAcquisitionWrapup();
    if (AstChartStepEndsGame()) {
        AutoSaveEndOfGame();
        plat::RemoveFile("savgameb.dat");
        CheckEliminations();
        return true;
    }
    Phase = 0;
    AutoSaveAfterPhase(20);
    CountShowAst();
    return false;
}

}  // namespace

void SetStopAfterRounds(int rounds) { g_stop = StopCount{rounds, 0}; }

int LoopingEffectVolume(int effects_volume) {
    const int v = ((effects_volume / 2) * 127) / 9;
    return v == 0 ? 1 : v;
}

void PlayPhaseMusic() {
    const MusicRow row = PhaseMusicRow(Phase < kPhaseCount ? Phase : 0);
    if (strcasecmp(PlayingMusicName(), MusicNames[kTitleMusic]) == 0) EndMusic();
    if (ConfigFlag(0, kCfgMusic)) PlayMusic(MusicNames[row.music], row.flags);
    if (!ConfigFlag(0, kCfgSoundEffects)) return;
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
    return holders >= 2 ? 1 : 0;
}

int CountNationsForAnotherSession() {
    int count = 0;
    for (int j = 1; j <= kLastPlayableNation; ++j) {
        if (WantsTrade[j] != 1) continue;
        const int threshold =
            Nations[j].player_kind == kHuman ? MinGoods(Options) : std::max(MinGoods(Options), 6);
        if (CardsHeld(j) >= threshold) ++count;
    }
    return count;
}

int ChooseStateAfterAcceptTrades() {
    int count = 0;
    if (TradeLog.count != 0 || Pbem()) {
        if (!Pbem()) ShowTradingWrapup();
        count = CountNationsForAnotherSession();
    }
    const int needed = (Options.flags & kOptTwoForTradeRound) ? 2 : (NationsInGame + 1) / 2;
    if (count < needed || TradeSession >= MaxSessions(Options)) return 15;
    ++TradeSession;
    if (Pbem()) {
        char text[120];
        std::snprintf(text, sizeof text, "%s nations have indicated their desire\nto have Trade Session %d",
                      NumberWords[std::min(count, 8)], TradeSession);
        ShowMessageContinue(text);
    }
    return 12;
}

bool RunRoundState() {
    if ((Phase == 15 || Phase == 16) && DigitalSoundPresent) {
        if (AnySamplePlaying()) EndEffectSample(0);
        SetEffectLoopCount(0, 1);
        if (EffectLoaded(0)) FreeEffectSlot(0);
    }
    LabelRoundButton();
    BuildScoreDifferences();
    switch (Phase) {
        case 0:
            PlayPhaseMusic();
            FillPreRolledTable();
            TaxationPhase();
            Tail(0, 1);
            break;
        case 1:
            PlayPhaseMusic();
            PopulationExpansionPhase();
            Tail(1, 2);
            break;
        case 2:
            PlayPhaseMusic();
            SortNationsByCensus();
            Tail(2, 3);
            break;
        case 3:
            PlayPhaseMusic();
            OrderNationsMilitaryLast();
            ShipMaintenancePhase();
            Tail(3, 4);
            break;
        case 4:
            PlayPhaseMusic();
            OrderNationsMilitaryLast();
            DoShipContruction();
            Tail(4, 5);
            break;
        case 5:
            PlayPhaseMusic();
            std::memcpy(PreMoveTerr, Terr, sizeof Terr);
            std::memcpy(PreMoveCityBuilt, CityBuilt, sizeof CityBuilt);
            movement();
            CopyPostMove();
            PlaybackReady = 1;
            PlaybackRound = Round;
            Phase = Pbem() ? 6 : 7;
            CheckGameIntegrity();
            AutoSaveAfterPhase(5);
            if (Pbem()) {
                AskBuyTradeCard();
                EndPbemTurn();
            }
            break;
        case 6:
            PlayPhaseMusic();
            CensusInvalid = 0;
            CheckGameIntegrity();
            PBEMViewer();
            Options.flags &= static_cast<uint16_t>(~kOptMovesRecorded);
            CheckGameIntegrity();
            Phase = 7;
            break;
        case 7:
            PlayPhaseMusic();
            CensusInvalid = 0;
            Options.flags &= static_cast<uint16_t>(~kOptMovesRecorded);
            ResolveConflicts(1);
            Tail(7, 8);
            break;
        case 8:
            PlayPhaseMusic();
            CityChoicePending = 0;
            DoCityConstruction();
            Phase = 9;
            CheckGameIntegrity();
            AutoSaveAfterPhase(8);
            if (Pbem() && CityChoicePending == 1) EndPbemTurn();
            break;
        case 9:
            PlayPhaseMusic();
            RemoveSurplusPopulation(1);
            Tail(9, 10);
            break;
        case 10:
            PlayPhaseMusic();
            SupportChoicePending = 0;
            CheckCitySupport();
            Phase = 11;
            CheckGameIntegrity();
            AutoSaveAfterPhase(10);
            TradeSession = 1;
            if (Pbem() && SupportChoicePending == 1) EndPbemTurn();
            break;
        case 11:
            CardDrawPending = 0;
            DrawTradingCards();
            Phase = 12;
            CheckGameIntegrity();
            AutoSaveAfterPhase(11);
            if (Pbem() && CardDrawPending == 1) EndPbemTurn();
            break;
        case 12:
            StateDeclareOffers();
            break;
        case 13:
            if (SitOut) SitOutTradeSession();
            PlayPhaseMusic();
            MakeCounterOffers();
            Phase = 14;
            CheckGameIntegrity();
            AutoSaveAfterPhase(13);
            if (Pbem() && OfferCnt != 0) EndPbemTurn();
            break;
        case 14:
            if (SitOut) SitOutTradeSession();
            PlayPhaseMusic();
            TradeLog.count = 0;
            AcceptancePending = 0;
            AcceptTrades();
            CheckGameIntegrity();
            Phase = static_cast<uint8_t>(ChooseStateAfterAcceptTrades());
            AutoSaveAfterPhase(14);
            if (Pbem()) {
                AcceptancePending = 1;
                EndPbemTurn();
            }
            break;
        case 15:
            StateCalamities();
            break;
        case 16:
            ResolveMonotheism();
            Tail(16, 17);
            break;
        case 17:
            PlayPhaseMusic();
            SupportChoicePending = 0;
            CheckCitySupport();
            SlaveRevoltLosses[0] = SlaveRevoltLosses[1] = 0;
            Tail(17, 18);
            break;
        case 18:
            PlayPhaseMusic();
            AdvanceChoicePending = 0;
            AcquireAdvances();
            if (!Pbem()) ShowAcquisitionWrapup();
            Tail(18, 19);
            break;
        case 19:
            PlayPhaseMusic();
            DiscardChoicePending = 0;
            CheckExcessGoods();
            Phase = 20;
            CheckGameIntegrity();
            AutoSaveAfterPhase(19);
            if (Pbem() && (SupportChoicePending || AdvanceChoicePending || DiscardChoicePending)) EndPbemTurn();
            break;
        case 20:
            if (StateShowAst()) return true;
            break;
        default:
            Phase = 0;  // a state outside the round starts it again
            break;
    }
    CheckEliminations();
    return false;
}

void RunGameRounds() {
    while (!RunRoundState()) {
    }
    ShowFinalStandings();
    ExitMessage[0] = '\0';
    ExitProgram();
}
