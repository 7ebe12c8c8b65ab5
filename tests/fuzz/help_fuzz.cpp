// Fuzzes the help texts: the bytes of a topic's entry made into its text, the window measured for
// it and the text wrapped into the window as the help screen draws it. The window must fit the
// screen, and nothing may be read or written out of bounds.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/shell/help.h"
#include "tests/ui_fixture.h"
#include "ui/pages.h"
#include "ui/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uitest::ScreenLayer screen;
    const std::vector<char> text = HelpTextFromBytes(data, size);
    if (text.size() != size + 1 || std::strlen(text.data()) != size) __builtin_trap();
    const HelpWindowSize s = MeasureHelpWindow(text.data());
    if (s.width <= 20 || s.width > plat::kScreenWidth || s.height <= 0 || s.height > 460) __builtin_trap();
    plat::SetTarget(Page1Handle);
    int widest;
    DrawWrappedText((plat::kScreenWidth - s.width) / 2 + 10, (plat::kScreenHeight - s.height) / 2 + 30, s.width - 20,
                    0, text.data(), &widest, 1);
    plat::SetTarget(plat::kScreen);
    return 0;
}
