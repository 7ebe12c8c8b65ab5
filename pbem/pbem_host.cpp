/*
 * Leads the host from the turn-ins to the files to be mailed. CheckConsolidationFiles finds out
 * whether every turn-in is there and offers to play a missing one; ConsolidatePbemTurn then asks
 * for edits, runs the merge and shows the send list. RunConsolidation checks the files afresh and
 * does not rely on the earlier check. Both load the stretch's state into the live Game, and both
 * can set the name of the file to be loaded next, which stays until it is forgotten or reset.
 */
#include "pbem/pbem_host.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "core/shell/setup_input.h"
#include "pbem/consolidation.h"
#include "pbem/exchange_files.h"
#include "pbem/host_files.h"
#include "pbem/host_screens.h"
#include "pbem/pbem_edit.h"
#include "pbem/pbem_turn.h"
#include "platform/files.h"
#include "ui/button_codes.h"
#include "ui/messages.h"
#include "ui/pages.h"

namespace {

std::string host_file_to_play;

// The slots of the game other than the running host's, whose files go out by mail.
std::vector<int> MailedSlots() {
    std::vector<int> slots;
    for (int i = 0; i < NationsInGame && i < 8; ++i)
        if (i != PbemHost) slots.push_back(i);
    return slots;
}

// The edits go into a separate table because RunConsolidation loads the stretch's state into Game
// before it merges. The table stays at its defaults unless a change was accepted.
PlayerTable AskForEdits() {
    PlayerTable t;
    BackgroundToPage1(BgMessage);
    ShowPage1();
    if (AskYesNo("Would you like to edit the PBEM player info?") != ChoiceYes) return t;
    // Cleared first, so that a change accepted at an earlier consolidation does not count for this
    // one.
    PlayerInfoEdited = 0;
    EditPbemUserInfo();
    if (PlayerInfoEdited == 0) return t;
    t.edited = true;
    std::memcpy(t.players, PbemPlayers, sizeof t.players);
    t.host = PbemHost;
    return t;
}

}  // namespace

const std::string& HostFileToPlay() { return host_file_to_play; }
void ForgetHostFileToPlay() { host_file_to_play.clear(); }

void ResetPbemHost() {
    host_file_to_play.clear();
    ResetHostScreens();
}

int CheckConsolidationFiles() {
    HostPlaysMissing = 0;
    host_file_to_play.clear();
    ResetHostScreens();
    if (ListExchangeFiles("", ExchangeKind::TurnIn).empty()) return 0;
    // FileCheck holds a whole GameState, so it is kept on the heap.
    const auto c = std::make_unique<FileCheck>(CheckTurnInFiles());
    if (!c->stretch.known) return 0;
    // The returns above leave Game untouched; from here on it is the stretch's state, even if the
    // host then chooses FINISHED.
    Game = c->nations;
    NationsInGame = Options.humans + Options.computers;
    ApplyNationVariant();
    if (c->missing.empty()) return 1;
    const int result = ShowMissingFiles(c->missing);
    if (result != 0) {
        host_file_to_play = MissingFileToPlay();
        HostPlaysMissing = 1;
    }
    return result;
}

// Works in stages: the players, the turn-ins and the merge are checked before CommitExchangeFiles
// touches a file, so a refusal on the way changes none. Game, however, is replaced early and stays
// replaced after an error.
std::string RunConsolidation(const PlayerTable& edited, ConsolidationResult* r) {
    const auto c = std::make_unique<FileCheck>(CheckTurnInFiles());
    if (!c->stretch.known) return "No turn-in file of this game was found.\n";
    Game = c->nations;
    NationsInGame = Options.humans + Options.computers;
    ApplyNationVariant();
    // Every slot plays its own nation of the game, each once.
    bool taken[kLastPlayableNation + 1] = {};
    for (int i = 0; i < NationsInGame; ++i) {
        // A slot past the eighth has no entry, so it counts as nation 0 and the game is refused.
        const int n = i < 8 ? PbemPlayers[i].nation : 0;
        if (n < 1 || n > kLastPlayableNation || taken[n] || Nations[n].player_kind == kNotInPlay)
            return "The players of this game do not match its nations.\n";
        taken[n] = true;
    }
    std::vector<TurnIn> turn_ins;
    for (int i = 0; i < NationsInGame && i < 8; ++i) {
        const int n = PbemPlayers[i].nation;
        std::string name = TurnInFileName(ExchangeBaseName(n, c->stretch.round, c->stretch.phase));
        // The name as found in the directory replaces the constructed one, so that the same file
        // is read here and deleted later.
        for (const std::string& f : c->found)
            if (SameFileName(f, name)) name = f;
        TurnIn t;
        t.slot = i;
        const TurnInStatus status = ReadTurnIn(name, n, c->stretch, &t);
        if (status != TurnInStatus::Ok)
            return ExchangeRefusal(status == TurnInStatus::Corrupted ? ExchangeRead::Corrupted : ExchangeRead::Invalid,
                                   name);
        turn_ins.push_back(std::move(t));
    }
    *r = ConsolidateTurnIns(turn_ins, c->stretch.phase, c->from_copy ? &c->nations : nullptr, edited);
    if (!r->refused.empty()) return r->refused;
    // The host's copies join the same list, so they are placed together with the outgoing files or
    // not at all.
    if (!HostCopiesOf(r->outgoing, &r->files)) return ExchangeWriteFailure(kPbemCopyDir);
    std::vector<std::string> deletes;
    for (const TurnIn& t : turn_ins) deletes.push_back(t.name);
    for (ExchangeKind kind : {ExchangeKind::Answer, ExchangeKind::First})
        for (const std::string& n : ListExchangeFiles(kPbemOutDir, kind)) deletes.push_back(InDirectory(kPbemOutDir, n));
    for (const std::string& n : OldHostCopies()) deletes.push_back(n);
    std::string failed;
    if (!CommitExchangeFiles(&r->files, deletes, &failed)) return ExchangeWriteFailure(failed);
    // An answer placed in the working directory instead of PBEM_OUT is the one to be played on
    // this machine, so it is loaded next.
    for (const PendingExchangeFile& f : r->files)
        if (f.dir.empty() && ExchangeKindOf(f.name) == ExchangeKind::Answer) host_file_to_play = f.name;
    // The move lists are emptied only after the commit, so a failed consolidation keeps them.
    for (int n = 1; n <= 11; ++n) {
        MoveLists[n].clear();
        MoveCount[n] = 0;
    }
    return "";
}

void ConsolidatePbemTurn() {
    const PlayerTable edited = AskForEdits();
    ShowConsolidationProgress();
    ConsolidationResult r;
    const std::string error = RunConsolidation(edited, &r);
    if (!error.empty()) FatalError(error.c_str());
    ShowSendList(r.listed_slots, r.suffix, r.sit_out_names);
}

void ShowPbemSendList(const std::string& suffix) { ShowSendList(MailedSlots(), suffix, {}); }

// New copies are placed and the old ones removed in one commit, so a failure does not leave the
// host without the earlier copies.
void RefreshHostCopies() {
    std::vector<std::string> outgoing;
    for (ExchangeKind kind : {ExchangeKind::Answer, ExchangeKind::First})
        for (const std::string& n : ListExchangeFiles(kPbemOutDir, kind)) outgoing.push_back(n);
    std::vector<PendingExchangeFile> files;
    std::string failed;
    if (!HostCopiesOf(outgoing, &files) || !CommitExchangeFiles(&files, OldHostCopies(), &failed))
        FatalError(ExchangeWriteFailure(kPbemCopyDir).c_str());
}
