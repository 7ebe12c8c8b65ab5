// Fuzzes the slot labels of the save and restore dialogs with the input as the file of slot 0 in
// a scratch directory: the label read from its header, the header's version and pbem flag, and
// the label drawn on its slot button. A label holds at most 50 characters, and nothing may be
// read or written out of bounds.
#include <cstdint>
#include <cstring>

#include "core/shell/save_dialogs.h"
#include "core/state/save_header.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/ui_fixture.h"
#include "ui/buttons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uitest::ScreenLayer screen;
    fuzz::EnterScratchDir();
    fuzz::WriteScratchFile(SlotFileName(0), data, size);
    char label[kSaveDescriptionBytes];
    if (!ReadSlotLabel(0, label) || strnlen(label, sizeof label) > kDescriptionLength) __builtin_trap();
    SaveFileVersion(data, size);
    SaveFilePbemFlag(data, size);
    Button b = MakeButton(170, 85, 300, 19, label, 66, StyleFramed, FontNormal);
    b.label_colour = 15;
    plat::SetTarget(Page1Handle);
    DrawButton(b);
    plat::SetTarget(plat::kScreen);
    return 0;
}
