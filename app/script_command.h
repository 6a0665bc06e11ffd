#pragma once
// A play-through script, one verb a line (the Harness's verbs):
//   tap NAME | tap X Y              press and release on an object or at screen fractions
//   press [NAME | X Y]              hold the pointer down (where it is, or there)
//   drag-to NAME|X Y SECONDS        move the held pointer there over that long (pressed first
//                                   where it is, if it is up)
//   release                         let go
//   back                            the device back key (Escape)
//   wait SECONDS
//   background SECONDS              the game sent to the background (paused) for that long
//   wait-for NAME [SECONDS]         until that object is active (10 s unless given)
//   screenshot FILE                 PNG of the requested size
//   expect-scene NAME
//   dump-state FILE                 JSON: every stored preference, the active scene's objects
//   quit
// Names may be written in double quotes ("Road 1") where they contain spaces or end in a
// number; # starts a comment.
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

enum class ScriptVerb { Tap, Press, DragTo, Release, Back, Wait, Background, WaitFor, Screenshot, ExpectScene, DumpState, Quit };

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Quit;
    int line = 0;
    std::string name;              // an object, scene or file; empty when `point` or nothing is used
    std::optional<Vector2> point;  // screen fractions, (0, 0) at the top left
    float seconds = 0;
    bool operator==(const ScriptCommand&) const = default;
};

// The commands of a script, or nullopt with `error` naming the line and what is wrong.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);
const char* ScriptVerbName(ScriptVerb verb);
