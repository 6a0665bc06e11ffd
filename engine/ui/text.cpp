#include "engine/ui/text.h"

#include <algorithm>

namespace {
Text::Measurer& CurrentMeasurer() {
    static Text::Measurer measurer;
    return measurer;
}

// Half an em a character, one line height a line: close enough for layout without a font.
Vector2 RoughMeasure(const std::string& s, int fontSize) {
    size_t lines = 1, longest = 0, current = 0;
    for (unsigned char ch : s) {
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
            continue;
        }
        if ((ch & 0xC0) != 0x80) ++current;  // count UTF-8 characters, not bytes
    }
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * fontSize * 0.5f, static_cast<float>(lines) * fontSize * 1.2f};
}
}  // namespace

void Text::SetMeasurer(Measurer measurer) { CurrentMeasurer() = std::move(measurer); }

Vector2 Text::PreferredSize() const {
    auto& m = CurrentMeasurer();
    return m ? m(text, fontSize) : RoughMeasure(text, fontSize);
}
