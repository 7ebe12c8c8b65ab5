/*
 * Runs the two setup screens of a new game, options and variants, which edit the global Options
 * directly. Each screen loops over a click, a handler that changes Options and redraws what it
 * affected, and a result that is ChoiceNone while the screen stays open. The button sets are
 * static, so enabled states last between visits and play-by-email on one screen can lock a variant
 * on the other. Player counts become NationsInGame and PlayerCount only in ApplyStartGame, when
 * the options screen is left with START GAME.
 */
#include "core/shell/new_game_screens.h"

#include <cstdio>

#include "core/shell/setup_input.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

// Indexed by AI level, so a higher level means a weaker computer player.
const char* const kAiLabels[3] = {"Stronger Computer AI", "Normal Computer AI", "Weaker Computer AI"};

// One variant: its button id, its label, the heights of label, box and click area, and the option
// bit it toggles.
struct VariantRow {
    int id;
    const char* text;
    int text_y, box_y, area_y;
    uint16_t flag;
};
// Buttons, drawing and click handling all loop over this table, so a variant is added or moved
// here alone.
constexpr VariantRow kVariantRows[5] = {
    {ButtonVariantExtraCalamities, "Allow more than 2 calamities per victim", 100, 102, 102, kOptExtraCalamities},
    {ButtonVariantBuyAnyStack, "Allow purchase from any stack", 125, 127, 127, kOptBuyAnyStack},
    {ButtonVariantTwoPerCity, "Draw 2 goods per city", 150, 152, 152, kOptTwoPerCity},
    {ButtonVariantTwoForTradeRound, "Another trade round needs only 2 players", 175, 177, 175, kOptTwoForTradeRound},
    {ButtonVariantGoodsKnown, "Real Goods in trade are known", 200, 202, 200, kOptGoodsKnown},
};

ButtonSet MakeOptionsButtons() {
    ButtonSet s{};
    const struct {
        int id, x, y;
        const char* caption;
    } steps[] = {{ButtonHumansDown, 71, 103, "-"},   {ButtonHumansUp, 107, 103, "+"},
                 {ButtonComputersDown, 71, 128, "-"}, {ButtonComputersUp, 107, 128, "+"},
                 {ButtonSessionsDown, 71, 178, "-"},  {ButtonSessionsUp, 107, 178, "+"},
                 {ButtonMinGoodsDown, 71, 203, "-"},  {ButtonMinGoodsUp, 107, 203, "+"},
                 {ButtonWeakerAi, 83, 228, "-"},      {ButtonStrongerAi, 97, 228, "+"}};
    for (const auto& b : steps) AppendButton(s, MakeButton(b.x, b.y, 12, 11, b.caption, b.id, StyleFramed, FontNormal));
    // Covers the box and label of the play-by-email line, so a click on either switches it.
    AppendButton(s, MakeButton(88, 152, 200, 14, "", ButtonPbemSwitch, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(48, 420, 150, 19, "CANCEL", ButtonCancel, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(246, 420, 151, 19, "START GAME", ButtonDone, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(445, 420, 151, 19, "VARIANTS", ButtonVariants, StyleFramed, FontNormal));
    return s;
}

ButtonSet MakeVariantButtons() {
    ButtonSet s{};
    for (const VariantRow& r : kVariantRows)
        AppendButton(s, MakeButton(88, r.area_y, 500, 14, "", r.id, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(245, 420, 150, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    return s;
}

bool Pbem() { return (Options.flags & kOptPbem) != 0; }
int Total() { return Options.humans + Options.computers; }

void SetAiLevel(int level) {
    // Clears the old level before setting the new one and leaves the other flags alone. The level
    // is not limited here; callers keep it within 0..2.
    Options.flags = static_cast<uint16_t>((Options.flags & ~kOptAiLevelMask) | (level << kOptAiLevelShift));
}

void DrawLabel(int x, int y, int colour, const char* text) {
    plat::SetTarget(Page1Handle);
    SelectFont(FontLarge);
    plat::SetColor(colour);
    PrintText(x, y, text);
    SelectFont(FontNormal);
}

// The strength label area at (125, 225), restored from the background first.
void DrawAiLabel() {
    // Labels differ in length, so the old one has to be erased. Page2 must still hold this
    // screen's background.
    CopyBufferRect(Page2Handle, 125, 225, 300, 22, Page1Handle, 125, 225);
    // A level above 2 is shown as level 1, which keeps the index inside the three labels.
    const int level = AiLevel(Options) <= 2 ? AiLevel(Options) : 1;
    // Colour 15 marks a usable setting and 7 one that has no effect now.
    DrawLabel(125, 225, Options.computers > 0 && !Pbem() ? 15 : 7, kAiLabels[level]);
}

void DrawComputersLabel() {
    CopyBufferRect(Page2Handle, 125, 125, 400, 22, Page1Handle, 125, 125);
    DrawLabel(125, 125, Pbem() ? 7 : 15, "Number of Computer Players");
}

void DrawCheckBox(int x, int y, bool ticked) {
    plat::SetTarget(Page1Handle);
    DrawSprite(OptionBoxSprite[ticked ? 0 : 1], x, y);
}

void UpdateStrengthButtons() {
    ButtonSet& s = NewGameOptionsButtons();
    // The strength can be changed only when computer players take part, which play-by-email rules
    // out.
    const int on = Options.computers > 0 && !Pbem() ? 1 : 0;
    SetButtonEnabled(s, ButtonWeakerAi, on);
    SetButtonEnabled(s, ButtonStrongerAi, on);
}

void DrawNumberBoxes() {
    plat::SetTarget(Page1Handle);
    const int values[4] = {Options.humans, Options.computers, MaxSessions(Options), MinGoods(Options)};
    const int ys[4] = {99, 124, 174, 199};
    ButtonSet& s = NewGameOptionsButtons();
    for (int i = 0; i < 4; ++i) {
        DrawBevelBox(86, ys[i], 18, 19, 1 | 4);
        // The computer count takes its own colour while its plus button is disabled, as it is in
        // play-by-email.
        plat::SetColor(i == 1 && !GetButtonEnabled(s, ButtonComputersUp) ? 23 : 5);
        SelectFont(FontNormal);
        PrintNumberCentred(86, ys[i] + 3, 18, values[i]);
    }
}

// Switching on changes the player counts and switching off does not bring them back: 1 human and 3
// computers become 3 and 0, and stay 3 and 0 after a second click.
void SwitchPbem() {
    ButtonSet& s = NewGameOptionsButtons();
    ButtonSet& v = VariantsButtons();
    if (!Pbem()) {
        Options.flags |= kOptPbem;
        for (int id : {ButtonComputersDown, ButtonComputersUp, ButtonWeakerAi, ButtonStrongerAi})
            SetButtonEnabled(s, id, 0);
        SetButtonEnabled(v, ButtonVariantBuyAnyStack, 0);
        // The variant's button is now disabled, so a set flag could no longer be unticked by the
        // player.
        Options.flags &= static_cast<uint16_t>(~kOptBuyAnyStack);
        // With the computers removed, humans alone must make up the minimum of three players.
        if (Options.humans < 3) Options.humans = 3;
        Options.computers = 0;
    } else {
        Options.flags &= static_cast<uint16_t>(~kOptPbem);
        SetButtonEnabled(s, ButtonComputersDown, 1);
        SetButtonEnabled(s, ButtonComputersUp, 1);
        SetButtonEnabled(v, ButtonVariantBuyAnyStack, 1);
        // Must follow the clearing of kOptPbem, which it reads. With no computers the strength
        // buttons stay off until one is added.
        UpdateStrengthButtons();
    }
    DrawCheckBox(88, 152, Pbem());
    DrawComputersLabel();
    DrawAiLabel();
    DrawButtonSet(s);
}

}  // namespace

// Unlocks only what SwitchPbem locked. The strength buttons are left out because RunNewGameOptions
// sets them each time it opens.
void EnableNewGameScreensAfterPbem() {
    SetButtonEnabled(NewGameOptionsButtons(), ButtonComputersDown, 1);
    SetButtonEnabled(NewGameOptionsButtons(), ButtonComputersUp, 1);
    SetButtonEnabled(VariantsButtons(), ButtonVariantBuyAnyStack, 1);
}

ButtonSet& NewGameOptionsButtons() {
    static ButtonSet s = MakeOptionsButtons();
    return s;
}

ButtonSet& VariantsButtons() {
    static ButtonSet s = MakeVariantButtons();
    return s;
}

void ResetNewGameScreens() {
    NewGameOptionsButtons() = MakeOptionsButtons();
    VariantsButtons() = MakeVariantButtons();
}

// Applies one click to Options. The number boxes are not redrawn here, since RunNewGameOptions
// does that on every pass.
int NewGameOptionsButton(int id) {
    const KeepTarget keep;
    ButtonSet& s = NewGameOptionsButtons();
    switch (id) {
        case ButtonHumansDown:
            // The total stays within 3..8: from 2 humans and 2 computers one step down gives 3
            // players, and the next is refused.
            if (Options.humans > 0 && Total() > 3) --Options.humans;
            return ChoiceNone;
        case ButtonHumansUp:
            if (Options.humans < 8 && Total() < 8) ++Options.humans;
            return ChoiceNone;
        case ButtonComputersDown:
        case ButtonComputersUp:
            if (id == ButtonComputersDown && Options.computers > 0 && Total() > 3) --Options.computers;
            if (id == ButtonComputersUp && Options.computers < 8 && Total() < 8) ++Options.computers;
            // Enabled states are set before DrawButtonSet so that the redraw shows them; the first
            // computer added turns the strength buttons on.
            UpdateStrengthButtons();
            DrawAiLabel();
            DrawButtonSet(s);
            return ChoiceNone;
        case ButtonSessionsDown:
            // Sessions and minimum goods share the trade_rules byte: sessions move in steps of 1,
            // goods in steps of 0x10. The decoded values are tested first, against 1..4 and 3..7.
            if (MaxSessions(Options) > 1) --Options.trade_rules;
            return ChoiceNone;
        case ButtonSessionsUp:
            if (MaxSessions(Options) < 4) ++Options.trade_rules;
            return ChoiceNone;
        case ButtonMinGoodsDown:
            if (MinGoods(Options) > 3) Options.trade_rules = static_cast<uint8_t>(Options.trade_rules - 0x10);
            return ChoiceNone;
        case ButtonMinGoodsUp:
            if (MinGoods(Options) < 7) Options.trade_rules = static_cast<uint8_t>(Options.trade_rules + 0x10);
            return ChoiceNone;
        case ButtonWeakerAi:
            // Weaker means one level up, as in kAiLabels.
            if (AiLevel(Options) < 2) SetAiLevel(AiLevel(Options) + 1);
            DrawAiLabel();
            return ChoiceNone;
        case ButtonStrongerAi:
            if (AiLevel(Options) > 0) SetAiLevel(AiLevel(Options) - 1);
            DrawAiLabel();
            return ChoiceNone;
        case ButtonPbemSwitch:
            SwitchPbem();
            return ChoiceNone;
        case ButtonCancel: return ChoiceCancel;
        case ButtonDone: return ChoiceDone;
        case ButtonVariants: return kChoiceVariants;
        default: return ChoiceNone;
    }
}

void ApplyStartGame() {
    NationsInGame = PlayerCount = Total();
    // Needed although RunVariants also clears it: the variant can be ticked with 4 players and the
    // count then raised to 5 without opening that screen again.
    if (Total() > 4) Options.flags &= static_cast<uint16_t>(~kOptTwoPerCity);
    Options.flags &= static_cast<uint16_t>(~kOptMovesRecorded);
    // Derived from the total and not chosen by the player: 3 players clear it, 4 set it.
    // ChooseNations uses it to find the nation set.
    if (Total() >= 4)
        Options.flags |= kOptMoreThanThree;
    else
        Options.flags &= static_cast<uint16_t>(~kOptMoreThanThree);
}

// Returns ChoiceDone, ChoiceCancel or kChoiceVariants. Changes are already in Options by then, and
// leaving with CANCEL does not undo them.
int RunNewGameOptions() {
    ButtonSet& s = NewGameOptionsButtons();
    BackgroundToPage1(BgPartha);
    PrintOutlined(0, 40, plat::kScreenWidth, 69, "New Game Options");
    DrawLabel(125, 100, 15, "Number of Human Players");
    DrawLabel(125, 125, Pbem() ? 7 : 15, "Number of Computer Players");
    // Has to come before DrawButtonSet, or the strength buttons would be drawn in the state of an
    // earlier visit.
    UpdateStrengthButtons();
    DrawAiLabel();
    DrawLabel(125, 150, 15, "Play-by-email");
    DrawLabel(125, 175, 15, "# of Trading Sessions");
    DrawLabel(125, 200, 15, "Minimum Goods Before Trading Allowed");
    DrawCheckBox(88, 152, Pbem());
    DrawButtonSet(s);
    ShowPage1();
    for (;;) {
        DrawNumberBoxes();
        ShowPage1();
        const int id = ReadSetupClick(s);
        const int r = NewGameOptionsButton(id);
        if (r == ChoiceNone) continue;
        if (r == ChoiceDone) ApplyStartGame();
        return r;
    }
}

namespace {

void DrawVariantRow(const VariantRow& r) {
    // The label colour follows the button state, so RunVariants must set the enabled states before
    // drawing rows.
    const bool enabled = GetButtonEnabled(VariantsButtons(), r.id) != 0;
    CopyBufferRect(Page2Handle, 88, r.text_y, 520, 22, Page1Handle, 88, r.text_y);
    DrawLabel(125, r.text_y, enabled ? 15 : 7, r.text);
    DrawCheckBox(88, r.box_y, (Options.flags & r.flag) != 0);
}

}  // namespace

int VariantsButton(int id) {
    const KeepTarget keep;
    if (id == ButtonDone) return ChoiceDone;
    for (const VariantRow& r : kVariantRows) {
        if (r.id != id) continue;
        // Flips the bit without testing whether the button is enabled. An id that is not in the
        // table changes nothing.
        Options.flags ^= r.flag;
        DrawVariantRow(r);
        ShowPage1();
    }
    return ChoiceNone;
}

int RunVariants() {
    ButtonSet& s = VariantsButtons();
    // Two goods per city is offered for up to 4 players. At 5 or more its flag is cleared too, so
    // that the greyed row shows an empty box.
    if (Total() < 5) {
        SetButtonEnabled(s, ButtonVariantTwoPerCity, 1);
    } else {
        SetButtonEnabled(s, ButtonVariantTwoPerCity, 0);
        Options.flags &= static_cast<uint16_t>(~kOptTwoPerCity);
    }
    // This variant is open only in play-by-email, the reverse of buying from any stack, whose
    // button SwitchPbem controls.
    if (Pbem()) {
        SetButtonEnabled(s, ButtonVariantTwoForTradeRound, 1);
    } else {
        SetButtonEnabled(s, ButtonVariantTwoForTradeRound, 0);
        Options.flags &= static_cast<uint16_t>(~kOptTwoForTradeRound);
    }
    BackgroundToPage1(BgPartha);
    PrintOutlined(0, 40, plat::kScreenWidth, 69, "Variants");
    for (const VariantRow& r : kVariantRows) DrawVariantRow(r);
    DrawButtonSet(s);
    ShowPage1();
    for (;;) {
        const int r = VariantsButton(ReadSetupClick(s));
        if (r != ChoiceNone) return r;
    }
}
