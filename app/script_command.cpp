/*
 * Turns the text of a play-through script into a list of ScriptCommand. ParseScript takes one line
 * at a time: Split cuts it into words, then ParseLine chooses the verb by the first word and fills
 * in the rest through Target, Seconds and Join. The first bad line ends the parse, and its number
 * is put before the helper's reason. Only the form is checked here; whether an object or scene
 * exists comes out when the script runs.
 */
#include "app/script_command.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {
constexpr float kDefaultWaitFor = 10;

bool ParseNumber(const std::string& s, float& out) {
    // With an empty string strtof stops at the terminator straight away, which the test below
    // would take for a valid 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole word must be used up, so "12abc" is no number. The finite test refuses "inf",
    // "nan" and values too large for a float, such as "1e99".
    return *end == '\0' && std::isfinite(out);
}

// Words of a line; a double-quoted stretch is one word (quoted = true).
struct Word {
    std::string text;
    // The quotes themselves are dropped from text, so this is what later tells the name "7" from
    // the number 7.
    bool quoted = false;
};

bool Split(const std::string& line, std::vector<Word>& words, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so lines ending in CR LF leave none on their last
        // word.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word begins: "Road#1" stays one word, while "Road #1" is cut to
        // "Road".
        if (line[i] == '#') break;
        Word w;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "a quote is not closed";
                return false;
            }
            w = {line.substr(i + 1, close - i - 1), true};
            // A word may follow the closing quote without a space between them; it becomes a word
            // of its own.
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            w.text = line.substr(i, end - i);
            i = end;
        }
        words.push_back(w);
    }
    return true;
}

std::string Join(const std::vector<Word>& w, size_t from, size_t to) {
    std::string s;
    // Words are joined by one space however many stood between them, so a name with wider gaps has
    // to be quoted.
    for (size_t i = from; i < to; ++i) s += (i > from ? " " : "") + w[i].text;
    return s;
}

// A target from words[from, to): two numbers are a point in screen fractions, else a name.
bool Target(const std::vector<Word>& w, size_t from, size_t to, ScriptCommand& c, std::string& error) {
    if (from >= to) {
        error = "needs an object name or X Y";
        return false;
    }
    float x = 0, y = 0;
    // "0.5 0.25" is a point, while a single number, or a pair with either one quoted, is a name.
    if (to - from == 2 && !w[from].quoted && !w[from + 1].quoted && ParseNumber(w[from].text, x) && ParseNumber(w[from + 1].text, y)) {
        // Two bare numbers out of range are an error and never fall back to being a name.
        if (x < 0 || x > 1 || y < 0 || y > 1) {
            error = "X and Y are fractions of the screen, from 0 to 1";
            return false;
        }
        c.point = Vector2{x, y};
        return true;
    }
    c.name = Join(w, from, to);
    return true;
}

bool Seconds(const Word& w, float& out, std::string& error) {
    if (w.quoted || !ParseNumber(w.text, out) || out < 0) {
        error = "\"" + w.text + "\" is not a number of seconds";
        return false;
    }
    return true;
}

// Needs at least one word, as w[0] is read at once; ParseScript skips blank lines for that reason.
bool ParseLine(const std::vector<Word>& w, ScriptCommand& c, std::string& error) {
    const std::string& verb = w[0].text;
    size_t n = w.size();
    // Despite its name it accepts several words and joins them, so a file name with spaces works
    // unquoted.
    auto needsOne = [&](const char* what) {
        if (n < 2) {
            error = verb + " needs " + what;
            return false;
        }
        c.name = Join(w, 1, n);
        return true;
    };
    if (verb == "tap") {
        c.verb = ScriptVerb::Tap;
        return Target(w, 1, n, c, error);
    }
    if (verb == "press") {
        c.verb = ScriptVerb::Press;
        // A bare press leaves both name and point empty, which ScriptRunner::Resolve answers with
        // the pointer's present position.
        return n == 1 || Target(w, 1, n, c, error);
    }
    if (verb == "release") {
        c.verb = ScriptVerb::Release;
        if (n > 1) {
            error = "release takes nothing";
            return false;
        }
        return true;
    }
    if (verb == "quit" || verb == "back") {
        c.verb = verb == "quit" ? ScriptVerb::Quit : ScriptVerb::Back;
        if (n > 1) {
            error = verb + " takes nothing";
            return false;
        }
        return true;
    }
    if (verb == "drag-to") {
        c.verb = ScriptVerb::DragTo;
        if (n < 3) {
            error = "drag-to needs a target (NAME or X Y) and SECONDS";
            return false;
        }
        // The last word is always the time: "drag-to Road 1 2" drags to "Road 1" over 2 seconds.
        return Seconds(w[n - 1], c.seconds, error) && Target(w, 1, n - 1, c, error);
    }
    if (verb == "wait") {
        c.verb = ScriptVerb::Wait;
        if (n != 2) {
            error = "wait needs SECONDS";
            return false;
        }
        return Seconds(w[1], c.seconds, error);
    }
    if (verb == "background") {
        c.verb = ScriptVerb::Background;
        if (n != 2) {
            error = "background needs SECONDS";
            return false;
        }
        return Seconds(w[1], c.seconds, error);
    }
    if (verb == "wait-for") {
        c.verb = ScriptVerb::WaitFor;
        if (n < 2) {
            error = "wait-for needs an object name";
            return false;
        }
        float s = 0;
        c.seconds = kDefaultWaitFor;
        // A trailing bare number is the time limit, so "wait-for Road 1" gives Road one second,
        // and an object called "Road 1" needs quotes. With n > 2 one word is always left as the
        // name: "wait-for 5" waits for an object called "5".
        if (n > 2 && !w[n - 1].quoted && ParseNumber(w[n - 1].text, s)) {
            if (s < 0) {
                error = "wait-for cannot wait a negative time";
                return false;
            }
            c.seconds = s;
            --n;
        }
        c.name = Join(w, 1, n);
        return true;
    }
    if (verb == "screenshot") {
        c.verb = ScriptVerb::Screenshot;
        return needsOne("a FILE");
    }
    if (verb == "expect-scene") {
        c.verb = ScriptVerb::ExpectScene;
        return needsOne("a scene NAME");
    }
    if (verb == "dump-state") {
        c.verb = ScriptVerb::DumpState;
        return needsOne("a FILE");
    }
    error = "unknown verb \"" + verb + "\"";
    return false;
}
}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> out;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first verb.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kBom) ? text.substr(kBom.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        std::vector<Word> words;
        std::string why;
        ScriptCommand c;
        c.line = number;
        if (!Split(line, words, why) || (!words.empty() && !ParseLine(words, c, why))) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        if (!words.empty()) out.push_back(c);
    }
    // A script with no commands gives an empty list, which is a success and not nullopt.
    return out;
}

const char* ScriptVerbName(ScriptVerb v) {
    switch (v) {
        case ScriptVerb::Tap: return "tap";
        case ScriptVerb::Press: return "press";
        case ScriptVerb::DragTo: return "drag-to";
        case ScriptVerb::Release: return "release";
        case ScriptVerb::Back: return "back";
        case ScriptVerb::Wait: return "wait";
        case ScriptVerb::Background: return "background";
        case ScriptVerb::WaitFor: return "wait-for";
        case ScriptVerb::Screenshot: return "screenshot";
        case ScriptVerb::ExpectScene: return "expect-scene";
        case ScriptVerb::DumpState: return "dump-state";
        case ScriptVerb::Quit: return "quit";
    }
    return "?";
}
