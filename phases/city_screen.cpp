// The "CANDIDATE SITES FOR CITIES" screen of a person: sites are walked and built one by one,
// with Architecture a part of one city from the treasury.
#include <algorithm>

#include "core/state/nation.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/cities.h"
#include "phases/stock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

// The four arrow hot areas have no caption. They lie where DrawCityFrame draws its arrow pairs
// (251 and 376 at row 365, 296 and 330 at row 385), so the two must be moved together.
const ButtonSet kCityConstructionButtons = [] {
    ButtonSet s{};
    AppendButton(s, MakeButton(251, 365, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(376, 365, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(296, 385, 13, 19, "", ButtonLess, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(330, 385, 13, 19, "", ButtonMore, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(220, 405, 200, 19, "BUILD CITY", ButtonBuildCity, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(220, 425, 200, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}();

void DrawCityFrame(bool architecture) {
    DrawPhaseBackground();
    DrawArrowPair(251, 376, 365);
    DrawArrowPair(296, 330, 385);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    plat::SetColor(architecture ? 5 : 23);
    PrintRightAligned(293, 389, "TREASURY");
    PrintText(346, 389, "CONTRIBUTION");
    plat::SetTarget(old);
    ShowChoiceMessage("CANDIDATE SITES FOR CITIES");
    // The contribution arrows are set both on and off because the frame is drawn again with false
    // once the treasury has paid. The buttons must already be in GameScreenButtons, so
    // AddGameScreenButtons comes before the first call.
    SetButtonEnabled(GameScreenButtons, ButtonLess, architecture ? 1 : 0);
    SetButtonEnabled(GameScreenButtons, ButtonMore, architecture ? 1 : 0);
    DrawButtonSet(GameScreenButtons);
}

}  // namespace

// Works on the ChoiceList, ChoiceCount and CitySiteCost the caller left behind. It ends at
// FINISHED, at the city limit or when no site remains, and takes its buttons out again on the way
// out.
void ManualCityConstruction(int n, bool architecture) {
    AddGameScreenButtons(kCityConstructionButtons);
    DrawCityFrame(architecture);
    int current = 0, contribution = 0;
    ContributionRange range{0, 0};
    bool new_site = true;
    while (Nations[n].cities_built < kCityLimit && ChoiceCount > 0) {
        const int p = ChoiceList[current];
        if (new_site) {
            // The range is worked out only on arrival at a site; doing it on each pass would throw
            // away a contribution the player has just set with the arrows.
            range = CityContribution(n, current, architecture);
            contribution = range.min;
            FocusChoice(p, n);
        }
        DrawNameBox(265, 365, 110, TerritoryName(p));
        DrawCountBox(310, 385, contribution);
        ShowBottomPanel();
        const int r = WaitForChoice(GameScreenButtons, 1);
        const int before = current;
        if (r == ChoiceDone) break;
        if (r >= 0) {
            current = r;
        } else if (r == ChoicePrev || r == ChoiceNext) {
            current = StepChoice(current, r);
        } else if (r == ChoiceLess || r == ChoiceMore) {
            // With a range of 2 to 4, More at 4 stays 4 and Less at 2 stays 2.
            contribution = std::clamp(contribution + (r == ChoiceMore ? 1 : -1), range.min, range.max);
        } else if (r == ChoiceBuildCity && contribution >= range.min) {
            BuildCityFrom(p, n, CitySiteCost[current], contribution);
            // A contribution above zero uses up Architecture for this call: later ranges and lists
            // are made without it, and the frame is redrawn with its arrows off.
            if (contribution > 0) {
                architecture = false;
                DrawCityFrame(false);
            }
            ListCitySites(architecture, n);
            current = ClampChoice(current);
            // After the list is made again the same index may name another site. Comparing current
            // with before would miss that, so the flag is set here and the comparison below is
            // skipped.
            new_site = true;
            continue;
        }
        new_site = current != before;
    }
    RemoveGameScreenButtons(kCityConstructionButtons);
}
