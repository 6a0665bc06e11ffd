/*
 * Checks how ParseScript turns the text of a play-through into a list of commands, or into no list
 * and an error that names the line. A command carries its verb, its line number, a name or file, a
 * point on the screen and a time in seconds. One long script is compared with the expected list
 * command by command, then come faulty lines, scripts without commands and a byte-order mark. The
 * tests share no state: each hands in its own error string.
 */
#include "app/script_command.h"

#include <gtest/gtest.h>

TEST(ScriptParse, EveryVerb) {
    std::string error;
    auto cmds = ParseScript(
        "# a play-through\n"
        "tap Play Button\n"
        "tap 0.5 0.25   # the middle, a quarter down\n"
        "\n"
        "press\n"
        "press \"Road 1\"\n"
        "drag-to Bin 1.5\n"
        "drag-to 0.1 0.9 0\n"
        "release\n"
        "back\n"
        "wait 2.5\n"
        "background 1\n"
        "wait-for Level Complete\n"
        "wait-for \"Road 1\" 3\n"
        "screenshot out/shot one.png\n"
        "expect-scene MinigameSelection\n"
        "dump-state state.json\n"
        "quit\n",
        error);
    ASSERT_TRUE(cmds) << error;
    using V = ScriptVerb;
    // A name may hold spaces without quotes, as "Level Complete" does. Quotes keep a number inside
    // the name: in wait-for "Road 1" 3 the 1 belongs to the name and the 3 is the time. A wait-for
    // without a time gets 10 seconds.
    std::vector<ScriptCommand> want = {
        {V::Tap, 2, "Play Button", {}, 0},
        {V::Tap, 3, "", Vector2{0.5f, 0.25f}, 0},
        {V::Press, 5, "", {}, 0},
        {V::Press, 6, "Road 1", {}, 0},
        {V::DragTo, 7, "Bin", {}, 1.5f},
        {V::DragTo, 8, "", Vector2{0.1f, 0.9f}, 0},
        {V::Release, 9, "", {}, 0},
        {V::Back, 10, "", {}, 0},
        {V::Wait, 11, "", {}, 2.5f},
        {V::Background, 12, "", {}, 1},
        {V::WaitFor, 13, "Level Complete", {}, 10},
        {V::WaitFor, 14, "Road 1", {}, 3},
        {V::Screenshot, 15, "out/shot one.png", {}, 0},
        {V::ExpectScene, 16, "MinigameSelection", {}, 0},
        {V::DumpState, 17, "state.json", {}, 0},
        {V::Quit, 18, "", {}, 0},
    };
    // Asserted before the loop, which indexes both lists by the same number.
    ASSERT_EQ(cmds->size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ((*cmds)[i], want[i]) << "command " << i << " (line " << want[i].line << ")";
}

TEST(ScriptParse, BadLinesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (auto c :
         {Case{"wait 1\nfly away\n", "line 2: unknown verb \"fly\""}, Case{"wait soon\n", "line 1: \"soon\" is not a number of seconds"},
          Case{"wait\n", "line 1: wait needs SECONDS"}, Case{"tap\n", "line 1: needs an object name or X Y"},
          Case{"tap 1.5 0.5\n", "line 1: X and Y are fractions of the screen"}, Case{"drag-to Bin\n", "line 1: drag-to needs a target"},
          Case{"\n\ndrag-to Bin -1\n", "line 3: \"-1\" is not a number of seconds"}, Case{"release now\n", "line 1: release takes nothing"},
          Case{"tap \"Road 1\n", "line 1: a quote is not closed"}, Case{"screenshot\n", "line 1: screenshot needs a FILE"},
          Case{"back twice\n", "line 1: back takes nothing"}, Case{"wait 1\n\xEF\xBB\xBFquit\n", "line 2: unknown verb"}}) {
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

// A script without commands is valid: the result is a list that is there but empty, unlike the
// missing list a faulty line gives. Hence the two separate checks.
TEST(ScriptParse, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    std::string error;
    auto cmds = ParseScript("# nothing\n   \n\t# still nothing\r\n", error);
    ASSERT_TRUE(cmds);
    EXPECT_TRUE(cmds->empty());
}

// A byte-order mark, as some editors start a UTF-8 file, belongs to no verb.
TEST(ScriptParse, AByteOrderMarkAtTheStartIsSkipped) {
    std::string error;
    // The escape \xBF ends at the w only because w is not a hex digit. A verb starting with a to
    // f, such as back, would be drawn into it unless the literal were split there. The carriage
    // returns must not be taken for arguments, which quit does not expect.
    auto cmds = ParseScript("\xEF\xBB\xBFwait 1\r\nquit\r\n", error);
    ASSERT_TRUE(cmds) << error;
    ASSERT_EQ(cmds->size(), 2u);
    EXPECT_EQ((*cmds)[0].verb, ScriptVerb::Wait);
}
