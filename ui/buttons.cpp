/*
 * Keeps button sets as plain arrays and draws them. The drawing calls meet in DrawInState, which
 * lets DrawButtonFace paste a face it has seen before instead of drawing it again. Drawing calls
 * that take a set choose their target through OnTarget, Page1 or the visible page, and put the old
 * one back; those that take a single Button draw on the current target. By-id calls go through
 * FindButton and change nothing when the id is missing.
 */
#include "ui/buttons.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/state/exit.h"
#include "platform/video.h"
#include "ui/button_ids.h"
#include "ui/button_images.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/text.h"

ButtonSet* CurrentButtonSet = nullptr;

namespace {

// Added to the caption's row by font slot, on top of the one pixel a pressed caption moves right
// and down. In slot 0 the two cancel out: up gives -1, down gives -2 + 1 = -1, so that caption
// only moves right.
constexpr int kLabelOffsetUp[kFontSlots] = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kLabelOffsetDown[kFontSlots] = {-2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Flags are held by position, not by id, so a set must keep the order of its buttons between save
// and restore.
struct SavedStates {
    const ButtonSet* set;
    uint8_t enabled[kMaxButtons + 2];
};
std::vector<SavedStates> g_saved;

void DrawInState(const Button& b, bool pressed) {
    HideMouse();
    const bool labelled = b.label[0] != '\0' && b.style != StyleHotArea;
    const int font = b.font < kFontSlots ? static_cast<int>(b.font) : static_cast<int>(FontNormal);
    // On a first sight DrawButtonFace may run this three times: on two blank pages, then on the
    // real target. It must draw the same each time and only on the current target, and whatever
    // else it comes to read that changes the look must go into FaceKey or be followed by
    // ForgetButtonFaces.
    const auto body = [&] {
        const int d = pressed ? 1 : 0;
        if (b.style == StyleFramed) DrawBevelBox(b.x, b.y, b.width, b.height, pressed ? 5 : 3);
        if (labelled) {
            const int old_font = GetCurrentFont();
            SelectFont(font);
            const int offset = pressed ? kLabelOffsetDown[font] : kLabelOffsetUp[font];
            const int cy = b.y + (b.height - TextHeight) / 2 + offset;
            // The shadow is drawn first, one pixel right and down, so the caption covers it where
            // they meet. Captions with a colour of their own get none.
            if (b.label_colour == 0) {
                plat::SetColor(b.enabled ? ColButtonShadow : ColButtonShadowDisabled);
                PrintCentred(b.x + d + 1, cy + d + 1, b.width, b.label);
            }
            plat::SetColor(!b.enabled ? ColButtonTextDisabled : (b.label_colour ? b.label_colour : ColButtonText));
            PrintCentred(b.x + d, cy + d, b.width, b.label);
            SelectFont(old_font);
        }
    };
    // A font that is not loaded is reported each time it is asked for: such a face is drawn as it is.
    const bool fonts_loaded = !labelled || (FontHandles[font] != 0 && FontHandles[GetCurrentFont()] != 0);
    bool pasted = false;
    // With neither box nor caption the body sets no pixel, so there is no face to keep.
    if (fonts_loaded && (labelled || b.style == StyleFramed)) pasted = DrawButtonFace(b, pressed, body);
    else body();
    // The drawing ends by selecting the font that was current: so does a pasted face.
    if (pasted && labelled) SelectFont(GetCurrentFont());
    RestoreMouse();
}

// Runs draw with Page1 or the visible page as the target.
template <class F>
void OnTarget(bool screen, F draw) {
    const int old = plat::Target();
    plat::SetTarget(screen ? plat::kScreen : Page1Handle);
    draw();
    plat::SetTarget(old);
}

void SetEnabledAndDraw(ButtonSet& set, int id, int v, bool screen) {
    if (Button* b = FindButton(set, id)) {
        b->enabled = static_cast<uint8_t>(v);
        OnTarget(screen, [&] { DrawButton(*b); });
    }
}

// Clears the flags after recording them, so a second save of the same set records zeros unless
// buttons were enabled in between.
void Save(ButtonSet& set, bool screen, bool draw = true) {
    SavedStates s{&set, {}};
    for (int i = 0; i < set.count; ++i) s.enabled[i] = set.buttons[i].enabled;
    g_saved.push_back(s);
    for (int i = 0; i < set.count; ++i) set.buttons[i].enabled = 0;
    if (draw)
        OnTarget(screen, [&] {
            for (int i = 0; i < set.count; ++i) DrawButton(set.buttons[i]);
        });
}

// Takes back the newest record of this set and leaves those of other sets alone. With flags 1, 0
// saved twice in a row, the first restore gives 0, 0 and the second 1, 0. Without a record nothing
// is changed or drawn.
void Restore(ButtonSet& set, bool screen) {
    for (size_t k = g_saved.size(); k-- > 0;) {
        if (g_saved[k].set != &set) continue;
        // A copy, since the erase removes the record before its flags are used.
        const SavedStates s = g_saved[k];
        g_saved.erase(g_saved.begin() + static_cast<long>(k));
        OnTarget(screen, [&] {
            for (int i = 0; i < set.count; ++i) {
                set.buttons[i].enabled = s.enabled[i];
                DrawButton(set.buttons[i]);
            }
        });
        return;
    }
}

}  // namespace

// Fields without a parameter start at zero: default colours, flashing allowed, not pressed. A
// caption over 51 characters is cut, and a null one becomes empty.
Button MakeButton(int x, int y, int w, int h, const char* label, int id, int style, int font) {
    Button b{};
    b.x = static_cast<int16_t>(x);
    b.y = static_cast<int16_t>(y);
    b.width = static_cast<int16_t>(w);
    b.height = static_cast<int16_t>(h);
    std::snprintf(b.label, sizeof b.label, "%s", label ? label : "");
    b.id = static_cast<int16_t>(id);
    b.enabled = 1;
    b.style = static_cast<uint8_t>(style);
    b.font = static_cast<uint8_t>(font);
    return b;
}

void AppendButton(ButtonSet& set, const Button& b) {
    if (set.count < 0 || set.count >= kMaxButtons) FatalError("Too many buttons in one button set.");
    set.buttons[set.count++] = b;
}

void AppendButtonSet(ButtonSet& dest, const ButtonSet& src) {
    for (int i = 0; i < src.count; ++i) AppendButton(dest, src.buttons[i]);
}

void AppendGlobalButtonRow(ButtonSet& set, int x, int y) {
    const struct {
        int id;
        const char* caption;
    } row[] = {{ButtonSystem, "SYSTEM"}, {ButtonAst, "AST"},     {ButtonCensus, "CENSUS"},
               {ButtonTools, "TOOLS"},   {ButtonGoods, "GOODS"}, {ButtonFullMap, "MAP"}};
    // A width of 49 and a step of 53 leave gaps of 4; the six buttons span 5 * 53 + 49 = 314
    // pixels.
    for (const auto& b : row) {
        AppendButton(set, MakeButton(x, y, 49, 19, b.caption, b.id, StyleFramed, FontNormal));
        x += 53;
    }
}

void DrawButtonSet(ButtonSet& set) {
    OnTarget(false, [&] {
        for (int i = 0; i < set.count; ++i) DrawButton(set.buttons[i]);
    });
    // Only the address is kept, so the set must outlive its use as the current one.
    CurrentButtonSet = &set;
}

void DrawButton(const Button& b) { DrawInState(b, b.pressed != 0); }

void DrawButtonDown(Button& b) {
    DrawInState(b, true);
    b.pressed = 1;
}

void DrawButtonUp(Button& b) {
    DrawInState(b, false);
    b.pressed = 0;
}

// Shows the press on the visible page only and leaves the pressed field as it was; the button ends
// drawn up even if that field is set.
void FlashButton(ButtonSet& set, int id) {
    Button* b = FindButton(set, id);
    if (!b || b->no_flash) return;
    OnTarget(true, [&] { DrawInState(*b, true); });
    WaitMouseRelease();
    OnTarget(true, [&] { DrawInState(*b, false); });
}

// With duplicate ids the first in the set wins.
Button* FindButton(ButtonSet& set, int id) {
    for (int i = 0; i < set.count; ++i)
        if (set.buttons[i].id == id) return &set.buttons[i];
    ShowMessageOnScreen("Button not found");
    return nullptr;
}

// The setters only store; the new look shows at the next draw. Values are cut to the field's type,
// so 256 in a one-byte field becomes 0. A getter's 0 can also mean that the id was not found.
#define QV_BUTTON_FIELD(Name, field)                                                     \
    void SetButton##Name(ButtonSet& set, int id, int v) {                              \
        if (Button* b = FindButton(set, id)) b->field = static_cast<decltype(b->field)>(v); \
    }                                                                                  \
    int GetButton##Name(ButtonSet& set, int id) {                                      \
        Button* b = FindButton(set, id);                                               \
        return b ? b->field : 0;                                                       \
    }
QV_BUTTON_FIELD(Pressed, pressed)
QV_BUTTON_FIELD(X, x)
QV_BUTTON_FIELD(Y, y)
QV_BUTTON_FIELD(Width, width)
QV_BUTTON_FIELD(Height, height)
QV_BUTTON_FIELD(Enabled, enabled)
QV_BUTTON_FIELD(Style, style)
QV_BUTTON_FIELD(NoFlash, no_flash)
#undef QV_BUTTON_FIELD

void SetButtonColour(ButtonSet& set, int id, int v) {
    if (Button* b = FindButton(set, id)) b->label_colour = static_cast<uint8_t>(v);
}

void SetButtonLabel(ButtonSet& set, int id, const char* label) {
    if (Button* b = FindButton(set, id)) std::snprintf(b->label, sizeof b->label, "%s", label ? label : "");
}

void RedrawButtonById(ButtonSet& set, int id) {
    if (Button* b = FindButton(set, id)) OnTarget(false, [&] { DrawButton(*b); });
}

void DrawButtonDownById(ButtonSet& set, int id) {
    if (Button* b = FindButton(set, id)) OnTarget(false, [&] { DrawButtonDown(*b); });
}

void DrawButtonUpById(ButtonSet& set, int id) {
    if (Button* b = FindButton(set, id)) OnTarget(false, [&] { DrawButtonUp(*b); });
}

void EnableButton(ButtonSet& set, int id) { SetEnabledAndDraw(set, id, 1, false); }
void DisableButton(ButtonSet& set, int id) { SetEnabledAndDraw(set, id, 0, false); }
void EnableButtonOnScreen(ButtonSet& set, int id) { SetEnabledAndDraw(set, id, 1, true); }
void DisableButtonOnScreen(ButtonSet& set, int id) { SetEnabledAndDraw(set, id, 0, true); }

void EnableAllButtons(ButtonSet& set) {
    OnTarget(false, [&] {
        for (int i = 0; i < set.count; ++i) {
            set.buttons[i].enabled = 1;
            DrawButton(set.buttons[i]);
        }
    });
}

// Unlike SaveAndDisableButtons this leaves no record, so the former flags are lost.
void DisableAllButtons(ButtonSet& set) {
    OnTarget(false, [&] {
        for (int i = 0; i < set.count; ++i) {
            set.buttons[i].enabled = 0;
            DrawButton(set.buttons[i]);
        }
    });
}

void SaveAndDisableButtons(ButtonSet& set) { Save(set, false); }
void RestoreButtonsEnabled(ButtonSet& set) { Restore(set, false); }
void SaveAndDisableButtonsOnScreen(ButtonSet& set) { Save(set, true); }
void SaveAndDisableButtonsUndrawn(ButtonSet& set) { Save(set, false, false); }
void RestoreButtonsEnabledOnScreen(ButtonSet& set) { Restore(set, true); }
// Drops the records without putting flags back: sets disabled by a save stay disabled.
void ClearSavedButtonStates() {
    g_saved.clear();
    ForgetButtonFaces();
}
