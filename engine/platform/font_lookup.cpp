/*
 * Asks fontconfig for each wanted family in turn and takes the first whose match really has that
 * name. The result is a file path with the family found, and an empty path means failure, which
 * the game's own lookup logs.
 */
#include "engine/platform/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "engine/log.h"

FontChoice FindFont(const std::vector<std::string>& families) {
    FontChoice choice;
    if (!FcInit()) return choice;
    for (size_t i = 0; i < families.size(); ++i) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(families[i].c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
        // Both substitutions must come before the match, as fontconfig requires. They add
        // configured aliases and defaults to the pattern, so the match can be of quite another
        // family than the one asked for.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        bool same = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                    strcasecmp(reinterpret_cast<const char*>(family), families[i].c_str()) == 0;
        // Both strings belong to the match, so they are copied into the choice before it is
        // destroyed below.
        if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            choice.path = reinterpret_cast<const char*>(file);
            choice.family = reinterpret_cast<const char*>(family);
            choice.fallback = i > 0;
        }
        FcPatternDestroy(match);
        if (!choice.path.empty()) break;
    }
    return choice;
}

FontChoice FindGameFont() {
    // The order is the preference: a hit on the second name sets fallback, which only warns.
    FontChoice c = FindFont({"Comic Neue", "DejaVu Sans"});
    if (c.path.empty()) Log::Error("Font: neither \"Comic Neue\" nor \"DejaVu Sans\" is installed (fonts-comic-neue, fonts-dejavu-core)");
    else if (c.fallback) Log::Warning("Font: \"Comic Neue\" is not installed; using \"{}\"", c.family);
    return c;
}

#if defined(__SANITIZE_ADDRESS__)
// Libraries' process-lifetime allocations, not ours: fontconfig keeps its parsed configuration
// until FcFini() (unsafe while librsvg's text layout may hold it), and SDL's D-Bus connection
// keeps a read buffer.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif
