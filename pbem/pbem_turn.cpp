/*
 * Writes the play-by-email exchange files and ends the program when a player's part is over. The
 * two writers, PlacePbemInitialFiles and EndPbemTurn, list the older files, prepare the new ones,
 * place them together and only then delete what is out of date; a failed placement ends the
 * program before any of those deletions. Where a turn-in goes depends on PbemHost,
 * Options.file_nation and HostPlaysMissing. A nation with nothing to do in a trading session takes
 * SitOutTradeSession instead, which writes no file.
 */
#include "pbem/pbem_turn.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "core/shell/setup_input.h"
#include "core/shell/title_menu.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "pbem/exchange_files.h"
#include "pbem/pbem_host.h"
#include "pbem/pbem_lists.h"
#include "pbem/pbem_setup.h"
#include "platform/files.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/text.h"

int32_t HostPlaysMissing;

namespace {

constexpr ExchangeKind kAllKinds[3] = {ExchangeKind::Answer, ExchangeKind::First, ExchangeKind::TurnIn};

// Must not return: the code after a failed placement deletes older files.
[[noreturn]] void CannotWrite(const std::string& dos_name) { FatalError(ExchangeWriteFailure(dos_name).c_str()); }

void MakeOutDirectory() {
    if (!plat::MakeDirectory(kPbemOutDir)) CannotWrite(kPbemOutDir);
}

// Gives 0 for a host slot outside 0..7, so the slot never indexes past PbemPlayers.
int HostNation() { return PbemHost >= 0 && PbemHost < 8 ? PbemPlayers[PbemHost].nation : 0; }

// Every exchange file of the two directories, by its DOS name.
std::vector<std::string> ExchangeFilesPresent() {
    std::vector<std::string> out;
    for (const char* dir : {kPbemOutDir, ""})
        for (const ExchangeKind k : kAllKinds)
            for (const std::string& name : ListExchangeFiles(dir, k)) out.push_back(InDirectory(dir, name));
    return out;
}

// Names are compared with their directory, so a kept file in one directory does not protect a file
// of the same name in the other.
void RemoveUnless(const std::vector<std::string>& names, const std::vector<PendingExchangeFile>& kept) {
    for (const std::string& name : names) {
        bool keep = false;
        for (const PendingExchangeFile& f : kept)
            keep = keep || SameFileName(name, InDirectory(f.dir, f.name));
        if (!keep) plat::RemoveFile(name);
    }
}

[[noreturn]] void EndSilently() {
    FreeFont(-1);
    // Emptied first, so that no text set earlier is left for ExitProgram.
    ExitMessage[0] = '\0';
    ExitProgram();
}

// Deletes the loaded file only if its name is that of an exchange file; a game loaded under
// another name stays.
void RemoveLoadedFile() {
    if (ExchangeKindOf(LoadedFileName) != ExchangeKind::None) plat::RemoveFile(LoadedFileName);
}

}  // namespace

std::string TurnInDirectory() {
    return HostPlaysMissing != 0 || HostNation() == Options.file_nation ? std::string() : std::string(kPbemOutDir);
}

void WritePbemInitialFiles() {
    PlacePbemInitialFiles();
    ShowPbemSendList("0100.1ST");
}

void PlacePbemInitialFiles() {
    MakeOutDirectory();
    // Listed before the new files are placed, so the later removal covers only names that were
    // there beforehand.
    const std::vector<std::string> earlier = ExchangeFilesPresent();
    PbemGameId = RandomSeed;
    // The territory values travel in every file; a new game has them only in the working copy.
    std::memcpy(TerrValueBase, TerrValue, sizeof TerrValue);
    std::vector<PendingExchangeFile> files;
    // The bound of 8 is the size of PbemPlayers.
    for (int i = 0; i < NationsInGame && i < 8; ++i) {
        const int n = PbemPlayers[i].nation;
        // The nation and the local-file flag differ from file to file, so both are set before that
        // player's file is prepared.
        Options.file_nation = static_cast<int8_t>(n);
        const bool host = i == PbemHost;
        if (host)
            Options.flags |= kOptLocalFile;
        else
            Options.flags &= static_cast<uint16_t>(~kOptLocalFile);
        char description[60];
        std::snprintf(description, sizeof description, "Initial PBEM file for %s", NationName[n]);
        files.push_back(PrepareExchangeFile(host ? "" : kPbemOutDir, FirstFileName(n), description));
    }
    std::string failed;
    if (!PlaceExchangeFiles(&files, &failed)) CannotWrite(failed);
    // Only now, with every new file in place, does anything of an earlier game go.
    RemoveUnless(earlier, files);
    RefreshHostCopies();
}

void EndPbemTurn() {
    MakeOutDirectory();
    const std::string dir = TurnInDirectory();
    const std::string name = TurnInFileName(PbemBaseName);
    // A nation outside the playable range uses entry 0, which keeps the name lookup within its
    // table.
    const int fn = Options.file_nation >= 1 && Options.file_nation <= kLastPlayableNation ? Options.file_nation : 0;
    char description[60];
    std::snprintf(description, sizeof description, "%s to Host file", NationName[fn]);
    // Only turn-ins in the outgoing directory are listed, so the other kinds are left alone. When
    // the new turn-in goes to the working directory, none of the listed files matches it and all
    // of them are removed.
    const std::vector<std::string> earlier = ListExchangeFiles(kPbemOutDir, ExchangeKind::TurnIn);
    std::vector<PendingExchangeFile> files;
    files.push_back(PrepareExchangeFile(dir, name, description));
    std::string failed;
    if (!PlaceExchangeFiles(&files, &failed)) CannotWrite(failed);
    std::vector<std::string> old_outgoing;
    // The listing gives bare names, while RemoveUnless compares names with their directory.
    for (const std::string& f : earlier) old_outgoing.push_back(InDirectory(kPbemOutDir, f));
    RemoveUnless(old_outgoing, files);
    RemoveLoadedFile();
    ShowSendToHostNotice();
    plat::RemoveFile("savgamea.dat");
    plat::RemoveFile("savgameb.dat");
    EndSilently();
}

std::string SitOutNotice() {
    const char* step = Phase == PhaseDeclareOffers   ? "Declare Trade Offers"
                       : Phase == PhaseCounterOffers ? "Make Counter Offers"
                                                     : "Accept Trades";
    char text[400];
    // The accept phase has its own reason, a missing initial offer; the other phases give
    // insufficient trade goods.
    if (Phase == PhaseAcceptTrades)
        std::snprintf(text, sizeof text,
                      "The other nations have entered Trade Session %d - %s. You did not put out an initial offer "
                      "so there is nothing for you to accept at this time.\n  \n",
                      TradeSession, step);
    else
        std::snprintf(text, sizeof text,
                      "The other nations have entered Trade Session %d - %s. You have insufficient trade goods to "
                      "participate.\n  \n",
                      TradeSession, step);
    std::string notice = text;
    // The host's own nation has nobody to return files to, so it does not get this sentence.
    if (Options.file_nation != HostNation()) notice += " Do not return any files to the host at this time.";
    return notice;
}

void SitOutTradeSession() {
    const std::string notice = SitOutNotice();
    BackgroundToPage1(BgMessage);
    SelectFont(FontLarge);
    plat::SetColor(13);
    int width = 0;
    const int below = DrawWrappedText(92, 80, 475, 0, notice.c_str(), &width, 1);
    SelectFont(FontNormal);
    // A negative result of the text drawing counts as 400, which puts the button at 430; otherwise
    // it stands 30 pixels below the returned position.
    ShowContinueAt((below < 0 ? 400 : below) + 30);
    RemoveLoadedFile();
    EndSilently();
}
