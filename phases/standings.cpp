/*
 * Ranks the nations in play by clamped score and draws the closing screen from that ranking.
 * ShowFinalStandings copies the victory background from Page2 to Page1, draws one 49-pixel row per
 * nation, then waits on an EXIT button before the credits. The drawing target is switched to Page1
 * only while the rows are drawn.
 */
#include "phases/standings.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/state/config.h"
#include "core/state/nation.h"
#include "phases/ast_chart.h"
#include "phases/round_phases.h"
#include "phases/screen_wait.h"
#include "platform/video.h"
#include "ui/button_ids.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sound.h"
#include "ui/sprites.h"
#include "ui/text.h"
#include "ui/titles.h"

int FinalStandingOrder(int order[9], int score[9]) {
    int count = 0;
    // Ten entries because nation numbers start at 1. Scores are computed once here, so the sort
    // only compares stored values.
    int32_t by_nation[10] = {};
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind != kNotInPlay) {
            // A score of 40000 is held as 32767, and scores clamped to the same limit tie.
            by_nation[n] = static_cast<int16_t>(std::clamp<int32_t>(NationScore(n), INT16_MIN, INT16_MAX));
            order[count++] = n;
        }
    std::stable_sort(order, order + count, [&](int a, int b) { return by_nation[a] > by_nation[b]; });
    for (int i = 0; i < count; ++i) score[i] = by_nation[order[i]];
    return count;
}

void ShowFinalStandings() {
    int order[9], score[9];
    const int count = FinalStandingOrder(order, score);
    SetBackground(BgVictory);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    PrintOutlined(0, 6, plat::kScreenWidth, 69, "Final Veltaris Standings");
    SelectFont(FontNormal);
    for (int row = 0; row < count; ++row) {
        const int n = order[row];
        const int y = 49 * row;
        DrawSprite(NationEmblemSprite[n], 219, 42 + y);
        DrawSprite(NationEmblemSprite[n], 387, 42 + y);
        plat::SetColor(15);
        PrintCentred(0, 40 + y, plat::kScreenWidth, NationName[n]);
        const int w = TextWidth(NationName[n]);
        plat::Line((plat::kScreenWidth - w) / 2, 60 + y, (plat::kScreenWidth + w) / 2, 60 + y);
        PrintCentred(0, 63 + y, plat::kScreenWidth, std::to_string(score[row]).c_str());
    }
    plat::SetTarget(old);
    const int rows_end = 40 + 49 * count;
    ButtonSet buttons{};
    // Centres the 19-pixel button between the last row and 476: seven nations end at 383, so it
    // goes to 383 + 37 = 420.
    AppendButton(buttons, MakeButton(265, rows_end + (476 - rows_end - 19) / 2, 110, 19, "EXIT", ButtonDone,
                                     StyleFramed, FontNormal));
    if (ConfigFlag(kCfgMusic)) PlayMusic(MusicNames[0], 0);
    WaitOnScreen(buttons, 2000);
    HideMouse();
    ShowCredits();
}
