#pragma once
// The real sweets scene on the real physics, driven by the finger through the Harness. Colours
// are painted by hand after the deal so every chain is known; the objective marks are lifted
// unless a test wants them.
#include <algorithm>
#include <string>
#include <vector>

#include "core/activities.h"
#include "core/core_scenes.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/audio_system.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "minigames/sweets/level_manager_match_sweets.h"
#include "minigames/sweets/match_sweet.h"
#include "minigames/sweets/match_sweet_objective.h"
#include "minigames/sweets/match_sweets_manager.h"
#include "minigames/sweets/sweet_rules.h"
#include "minigames/sweets/sweets_scene.h"
#include "tests/core/core_fixture.h"

struct Cell {
    int column, row;
};

struct SweetsMode {
    int difficulty = 1;
    bool unlimited = false;
    bool tutorial = false;
    float overallTime = 90;
    bool paint = true;
};

struct SweetsFixture : CoreFixture {
    SweetsFixture() : SweetsFixture(SweetsMode{}) {}
    explicit SweetsFixture(SweetsMode mode) {
        SceneCatalogue::Register(Activities::Get(ActivityId::Sweets).scene, SweetsScene::Build);
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        Boot();
        gm().Lvl1_Difficulty = mode.difficulty;
        gm().unlimitedMatchSweets = mode.unlimited;
        gm().Lvl1_tutorialMode = mode.tutorial;
        h.LoadScene(Activities::Get(ActivityId::Sweets).scene);
        level().OverallTime = mode.overallTime;
        h.Step();
        if (!mode.tutorial) {
            level().currentTime = mode.overallTime;
            if (mode.paint) Paint();
        }
        h.Step(2);
    }

    LevelManager_MatchSweets& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_MatchSweets>(); }
    MatchSweets_Manager& board() { return *SceneObject::Find("GameBoard")->GetComponent<MatchSweets_Manager>(); }

    static int ColumnOf(const MatchSweet& s) {
        return static_cast<int>(std::lround(s.transform().localPosition.x / 1.8f + (SweetsScene::kColumns - 1) / 2.0f));
    }
    MatchSweet* At(Cell c) {
        for (auto& s : board().AllSweets)
            if (s && s->isSettled && s->ColumnPosition == c.row && ColumnOf(*s) == c.column) return s.get();
        return nullptr;
    }
    // No two touching sweets share a colour (columns cycle three colours, odd and even rows
    // use different threes), so only what a test paints can chain.
    void Paint() {
        for (int c = 0; c < SweetsScene::kColumns; ++c)
            for (int r = 1; r <= SweetRules::kRows; ++r) SetColour({c, r}, c % 3 + 3 * (r % 2));
    }
    void SetColour(Cell c, int colour) {
        MatchSweet* s = At(c);
        ASSERT_NE(s, nullptr) << c.column << "," << c.row;
        s->SetSprite(s->Sweets[static_cast<size_t>(colour)]);
    }
    void MakeMega(Cell c) {
        MatchSweet* s = At(c);
        s->isMegaSweet = true;
        s->SetSprite(s->MegaSweetSprite);
    }
    void PaintPath(const std::vector<Cell>& path, int colour) {
        for (Cell c : path) SetColour(c, colour);
        h.Step();
    }
    // Lifts every objective mark so chains pop as ordinary sweets.
    void ClearMarks() {
        for (auto& o : board().Objectives) {
            if (o->thisSweetOnBoard) o->thisSweetOnBoard->isObjective = false;
            o->thisSweetOnBoard = nullptr;
        }
        h.Step();
    }
    Vector2 Where(MatchSweet* s) {
        Vector3 p = s->transform().Position();
        return {p.x, p.y};
    }
    // Presses on the first sweet, moves over the others one after another, and lets go unless asked not to.
    std::vector<MatchSweet*> Drag(const std::vector<Cell>& path, bool release = true) {
        std::vector<MatchSweet*> sweets;
        for (Cell c : path) sweets.push_back(At(c));
        for (auto* s : sweets) EXPECT_NE(s, nullptr);
        h.PressWorld(Where(sweets[0]));
        h.Step();
        for (size_t i = 1; i < sweets.size(); ++i) h.DragToWorld(Where(sweets[i]), 0.1f);
        h.Step();
        if (release) h.ReleaseWorld(Where(sweets.back()));
        return sweets;
    }
    bool AllResting() {
        return std::all_of(board().AllSweets.begin(), board().AllSweets.end(),
                           [](auto& s) { return s->isSettled && SweetRules::IsRow(s->ColumnPosition); });
    }
    bool Settle(float seconds = 6) {
        return h.RunUntil([this] { return AllResting() && gm().playerHasControl; }, seconds);
    }
    // Each column holds its five rows once more.
    bool ColumnsWhole() {
        for (int c = 0; c < SweetsScene::kColumns; ++c)
            for (int r = 1; r <= SweetRules::kRows; ++r)
                if (!At({c, r})) return false;
        return true;
    }
    // Start times of a clip, on any of the given sweets (all sweets when empty).
    std::vector<float> Plays(const std::string& clip, const std::vector<MatchSweet*>& on = {}) {
        std::vector<float> times;
        for (auto& r : mixer().History()) {
            if (r.clip != clip) continue;
            bool match = on.empty() || std::any_of(on.begin(), on.end(), [&](MatchSweet* s) { return s->name() == r.source; });
            if (match) times.push_back(r.time);
        }
        return times;
    }
};
