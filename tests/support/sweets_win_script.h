#pragma once
// A play-through script that wins the easy sweets in the real program, worked out the way a
// tester would: run the program headless with a fixed seed, read the board off a state dump
// (each sweet's name, place, colour and whether it is striped), append a chain of three sweets
// of one colour that pops or nears a striped one, and run again from the start with the longer
// script until the level is won. A headless run with a seed plays the same every time, so the
// final script wins on every run from the same saved state.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace testing_support {

struct SweetsWin {
    std::string script;  // empty when no win was found
    std::string why;
};

// The program's arguments for one headless sweets run on `dataDir` with `script`.
inline std::vector<std::string> SweetsRun(const std::string& dataDir, const std::string& script) {
    return {KP_GAME_BINARY, "--headless", "--seed", "7", "--scene", "Level 1 - Match 3", "--data-dir", dataDir, "--script", script};
}

// `prepare(dir)` makes the saved state each run starts from (a finished tutorial, say).
template <typename Prepare>
SweetsWin FindSweetsWin(const TempDir& work, Prepare prepare, int maxChains = 40) {
    struct Sweet {
        std::string name, colour;
        float x = 0, y = 0;
        bool striped = false;
    };
    std::string script = "wait-for GameBoard 5\nwait 3.5\n";
    for (int chain = 0; chain <= maxChains; ++chain) {
        const std::string data = work / "search";
        std::filesystem::remove_all(data);
        prepare(data);
        std::ofstream(work / "search.txt") << script << "dump-state " << (work / "search.json") << "\nquit\n";
        auto run = RunProgram(SweetsRun(data, work / "search.txt"), {"SDL_AUDIODRIVER=dummy"}, 120);
        if (run.exitCode != 0) return {"", "a search run failed: " + run.err};
        std::ifstream in(work / "search.json");
        auto dump = nlohmann::json::parse(in, nullptr, false);
        if (dump.is_discarded()) return {"", "no state dump"};
        std::vector<Sweet> sweets;
        for (const auto& o : dump["objects"]) {
            const std::string name = o["name"];
            if (!o["active"].get<bool>()) continue;
            if (name.starts_with("Sweet ") && o.contains("sprite"))
                sweets.push_back({name, o["sprite"], o["position"][0], o["position"][1]});
            else if (name == "Objective" && !sweets.empty()) sweets.back().striped = true;
        }
        int striped = 0;
        for (auto& s : sweets) striped += s.striped;
        // Every striped sweet popped: the win follows by itself.
        if (striped == 0 && chain > 0) return {script + "wait-for ContinueButton 20\nwait 1\nquit\n", ""};
        auto touching = [](const Sweet& a, const Sweet& b) {
            return &a != &b && a.colour == b.colour && std::abs(a.x - b.x) < 2 && std::abs(a.y - b.y) < 2;
        };
        auto nearStriped = [&](const Sweet& s) {
            float best = 100;
            for (auto& w : sweets)
                if (w.striped) best = std::min(best, std::abs(s.x - w.x) + 0.5f * std::abs(s.y - w.y));
            return best;
        };
        const Sweet *a = nullptr, *b = nullptr, *c = nullptr;
        float bestScore = -1e9f;
        for (auto& x : sweets)
            for (auto& y : sweets) {
                if (!touching(x, y)) continue;
                for (auto& z : sweets) {
                    if (&z == &x || !touching(y, z)) continue;
                    float score = 0;
                    for (const Sweet* s : {&x, &y, &z}) score += (s->striped ? 100 : 0) - nearStriped(*s);
                    if (score > bestScore) bestScore = score, a = &x, b = &y, c = &z;
                }
            }
        if (!a) script += "tap ShuffleButton\nwait 2\n";
        else script += "press \"" + a->name + "\"\ndrag-to \"" + b->name + "\" 0.15\ndrag-to \"" + c->name + "\" 0.15\nrelease\nwait 1.2\n";
    }
    return {"", "no win within " + std::to_string(maxChains) + " chains"};
}

}  // namespace testing_support
