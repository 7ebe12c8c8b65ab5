/*
 * Returns the globals of this layer to their start values, group by group: game, configuration,
 * data paths, board and calamity. Catalogues, map data and exit hooks go through their own release
 * calls, strings and vectors through clear(), and plain tables through ZeroFill.
 */
#include "core/state/program_state.h"

#include "calamity/calamity_state.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/datapaths.h"
#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "core/state/routes.h"
#include "core/state/savestate.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/phase_state.h"

void ResetProgramState() {
    ResetGameState();
    ZeroFill(PreMoveTerr);
    ZeroFill(PreMoveCityBuilt);
    CurrentNation = 0;
    NationsInGame = 0;
    MoveCountCurrent = 0;
    ConfigStamp = 0;
    ZeroFill(LoadedPbemBaseName);

    ZeroFill(Config);
    ResetStartupSwitches();
    ZeroFill(ExitMessage);
    ClearExitHooks();
    SetTraceSink(nullptr);

    CloseCatalogs();
    WorkDir.clear();
    AnimPrefix.clear();
    SoundPrefix.clear();
    RoutePrefix.clear();
    MediaRoot = std::string(kDefaultMediaRoot);

    FreeMapData();
    ZeroFill(LandAdjMatrix);
    ZeroFill(CoastRouteTable);
    ZeroFill(SeaRouteTable);
    RoutePaths.clear();
    // Zero is a valid row here, not the -1 that BuildRouteIndexes writes for a position without
    // routes, so the indexes mean nothing until it has run again.
    ZeroFill(CoastRouteIndex);
    ZeroFill(SeaRouteIndex);
    ZeroFill(TerrFlag);
    ZeroFill(OverviewTokenX);
    ZeroFill(OverviewTokenY);
    ZeroFill(OverviewShipX);
    ZeroFill(OverviewShipY);
    ZeroFill(OverviewCityX);
    ZeroFill(OverviewCityY);
    ZeroFill(TerrInPlay);
    ZeroFill(AiTerritoryMarks);
    BoardVariant = 0;
    // These two do not start at zero, so they need their values written out.
    Nation2ChoiceX = 8;
    Nation2ChoiceY = 155;

    CurCalamity = 0;
}
