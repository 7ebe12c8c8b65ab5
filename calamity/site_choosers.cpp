// The person's choosers of where a disaster strikes: a volcano, a city or a river from
// ChoiceList, or one of the tied pairs of an earthquake.
#include <string>

#include "calamity/calamity_common.h"
#include "calamity/calamity_state.h"
#include "calamity/flood_epidemic.h"
#include "calamity/volcano.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/text.h"
#include "ui/event_media.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"

namespace {

// The frame both choosers share; step draws the current entry, the result is its index.
template <class Draw>
int RunSiteChooser(int nation, const std::string& message, const char* action, int left, int right, int count,
                   bool territory_clicks, Draw draw) {
    // The buttons join the game screen's set for the length of the choice and are taken out again
    // before returning. The arrows are hot areas without captions, so DrawArrowPair draws them at
    // the same places.
    ButtonSet buttons{};
    AppendButton(buttons, MakeButton(left, 405, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(buttons, MakeButton(right, 405, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(buttons, MakeButton(220, 425, 200, 19, action, ButtonDone, StyleFramed, FontNormal));
    AddGameScreenButtons(buttons);
    CurrentNation = nation;
    DrawPhaseBackground();
    DrawArrowPair(left, right, 405);
    ShowChoiceMessage(message.c_str());
    DrawButtonSet(GameScreenButtons);
    DrawNationPanel(nation);
    int current = 0;
    // Both start true so that the first pass draws the highlights and centres the map for entry 0,
    // just as a real move would.
    bool moved = true, first = true;
    for (;;) {
        draw(current, moved);
        // The media play once, after the first entry has been drawn, and not again as the person
        // steps through the entries.
        if (first) PlayEventMedia(CurCalamity, 0);
        moved = first = false;
        ShowBottomPanel();
        const int r = WaitForChoice(GameScreenButtons, territory_clicks ? 1 : 0);
        // Done accepts the entry on show, so there is no way to leave without a choice, and entry
        // 0 stands if nothing was moved.
        if (r == ChoiceDone) break;
        const int before = current;
        // Stepping stops at both ends and does not wrap round: with 3 entries, Next at index 2
        // stays at 2 and moved becomes false.
        if (r == ChoicePrev && current > 0) --current;
        if (r == ChoiceNext && current + 1 < count) ++current;
        // A clicked territory arrives as its index in the list, so it jumps straight there; the
        // bound keeps the index within count.
        if (r >= 0 && territory_clicks && r < count) current = r;
        moved = current != before;
    }
    RemoveGameScreenButtons(buttons);
    return current;
}

}  // namespace

// Returns an index into ChoiceList, not the volcano, territory or river itself, so callers must
// look the entry up. ChoiceList must be filled with the kind of entry the mode expects. Only mode
// 18 takes clicks on the map, because its entries alone are territories.
int ChooseDisasterSite(int nation, int mode) {
    const char* format = mode == 19 ? "%s is about to undergo a Volcanic Eruption. Choose which volcano will erupt."
                         : mode == 18 ? "%s is about to be hit by an Earthquake. Choose which territory will be hit."
                                      : "%s is about to be Flooded. Choose which river will flood.";
    const char* action = mode == 19 ? "ERUPT HERE" : mode == 18 ? "STRIKE HERE" : "FLOOD HERE";
    return RunSiteChooser(nation, Format(format, NationName[nation]), action, 251, 376, ChoiceCount, mode == 18,
                          [&](int current, bool moved) {
                              const int entry = ChoiceList[current];
                              if (mode == 19) {
                                  DrawNameBox(265, 405, 110, VolcanoNames[entry]);
                                  // The name box is drawn on every pass, but the highlights and
                                  // the map centre change only after a move, which leaves the map
                                  // alone when the person presses an arrow at the end of the list.
                                  if (!moved) return;
                                  ClearTerrHighlights();
                                  // An unused second slot holds -1 and is skipped; the first slot
                                  // is filled for each volcano, so it can serve as the centre.
                                  for (int16_t p : VolcanoTerritories[entry])
                                      if (p >= 0) SetTerrHighlight(p, 15);
                                  CentreMapOnTerritory(VolcanoTerritories[entry][0]);
                              } else if (mode == 25) {
                                  const RiverRecord& r = Rivers[entry];
                                  DrawNameBox(265, 405, 110, r.name);
                                  if (!moved) return;
                                  ClearTerrHighlights();
                                  // A river has its own territory count, so all of its stretch is
                                  // lit, and the map centres on its first territory.
                                  for (int i = 0; i < r.count; ++i) SetTerrHighlight(r.territory[i], 15);
                                  CentreMapOnTerritory(r.territory[0]);
                              } else {
                                  DrawNameBox(265, 405, 110, TerritoryName(entry));
                                  if (moved) FocusChoice(entry, nation);
                              }
                          });
}

int ChooseEarthquakePair(int v, const QuakePair* pairs, int count) {
    const std::string message =
        Format("%s is about to be hit by an Earthquake. Choose which territories will be hit.", NationName[v]);
    // Clicks on the map are off because a territory does not identify a pair: one city may appear
    // with several neighbours. The result is an index into pairs.
    return RunSiteChooser(v, message, "STRIKE HERE", 196, 431, count, false, [&](int current, bool moved) {
        const QuakePair& q = pairs[current];
        const std::string name = Format("%s/%s", TerritoryName(q.city), TerritoryName(q.neighbour));
        // Two names need a wider box, so the arrows stand further apart. The left one ends at 196
        // + 13 = 209, and the box runs from 210 to 430, just short of the right one at 431.
        DrawNameBox(210, 405, 220, name.c_str());
        if (!moved) return;
        ClearTerrHighlights();
        SetTerrHighlight(q.city, 15);
        SetTerrHighlight(q.neighbour, 15);
        CentreMapOnTerritory(q.city);
    });
}
