/*
 * Turns the program's arguments into an Options in one pass from left to right. ParseOptions
 * matches each word against the known options, and its value helper takes the following word where
 * an option needs one. Numbers go through ParseWhole, which ParseLong narrows to a long. The first
 * bad argument ends the pass with nullopt and a message in error, so a caller never gets half-read
 * options.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {
// Digits only (no sign, no spaces), and refused rather than wrapped or clipped when too large.
bool ParseWhole(const std::string& s, unsigned long long max, unsigned long long& out) {
    // strtoull would read an empty string as 0, skip leading spaces and turn "-1" into a huge
    // value, so these are refused first.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull sets ERANGE on overflow but leaves errno alone on success; an old ERANGE would
    // refuse a good number.
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno != ERANGE && out <= max;
}

bool ParseLong(const std::string& s, long& out) {
    unsigned long long v = 0;
    // With long's maximum as the limit, the cast below cannot change the value. On failure out
    // keeps what it held.
    if (!ParseWhole(s, static_cast<unsigned long long>(std::numeric_limits<long>::max()), v)) return false;
    out = static_cast<long>(v);
    return true;
}
}  // namespace

const char* UsageText() {
    return "Usage: kestrel-police [options]\n"
           "  --data-dir DIR     where progress and logs are kept\n"
           "  --settings FILE    settings file instead of the game data's settings.json\n"
           "  --scene NAME       start in this scene (development)\n"
           "  --fullscreen       desktop full screen (F11 or Alt+Enter switches while playing)\n"
           "  --window WxH       window size, e.g. 1280x720 (otherwise the size of the last run)\n"
           "  --headless         no window, no sound device, fixed frame time, as fast as possible\n"
           "  --offscreen        draw to an off-screen target with no display (screenshots)\n"
           "  --frames N         stop after N frames\n"
           "  --seed N           seed the random numbers\n"
           "  --script FILE      run a play-through script\n"
           "  --version          print the version\n"
           "  --help             this text\n"
           "Environment:\n"
           "  KP_ASSETS_DIR      the game data folder (art/, resources/, settings.json); by default\n"
           "                     ../share/kestrel-police beside the program, or the source tree\n"
           "  KP_VOICE_DIR       the folder of the spoken lines' .wav files (default: voice/ in the data)\n";
}

// When an option is repeated the last one wins, as each branch overwrites the field.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option. The word
            // is taken as it stands, even if it starts with dashes.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--offscreen") o.offscreen = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Only digits pass, so the default of -1 (no limit) cannot be typed; 0 is accepted and
            // runs no frame.
            if (!ParseLong(v, o.frames)) {
                error =
                    "--frames takes a whole number from 0 to " + std::to_string(std::numeric_limits<long>::max()) + ", not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            // Read into a local first, so o.seed stays empty unless a valid seed was given, and
            // seed 0 differs from none.
            unsigned long long seed = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseWhole(v, std::numeric_limits<unsigned long long>::max(), seed)) {
                error = "--seed takes a whole number from 0 to " + std::to_string(std::numeric_limits<unsigned long long>::max()) +
                        ", not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            long w = 0, h = 0;
            // "1280x720" splits at the first x into 1280 and 720. "1280x720x2" leaves "720x2",
            // which the digits check refuses. The limits of 64 and 16384 also keep both casts to
            // int exact.
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 || h < 64 ||
                w > 16384 || h > 16384) {
                error = "--window takes WIDTHxHEIGHT, such as 1280x720, not \"" + v + "\"";
                return std::nullopt;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
            o.windowGiven = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}
