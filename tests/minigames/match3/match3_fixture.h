#pragma once
// The real match-3 scene, driven by the finger through the Harness. After the deal the kinds are
// painted by hand so that no two touching sweets share one (a 2 x 2 tiling of kinds 0 to 3):
// only what a test paints can chain, and kind 4 is free for the chains it paints.
#include <string>
#include <vector>

#include "engine/random.h"
#include "minigames/match3/level_manager_match3.h"
#include "minigames/match3/match3_gameplay.h"
#include "minigames/match3/match3_objective.h"
#include "minigames/match3/match3_scene.h"
#include "minigames/match3/match3_sweet.h"
#include "tests/core/level_fixture.h"

struct Cell {
    int column, row;
};

struct Match3Mode {
    int difficulty = 1;
    int curMax = 1;
    bool tutorial = false;
    bool unlimited = false;
    // Deal, grow the columns, paint and lift the marks; off for a test that breaks the scene first.
    bool deal = true;
};

struct Match3Fixture : LevelFixture {
    static constexpr int kFree = 4;  // the kind no painted cell has

    explicit Match3Fixture(Match3Mode mode = {})
        : LevelFixture(ActivityId::Sweets, Match3Scene::Build,
                       Seeded({.difficulty = mode.difficulty, .tutorial = mode.tutorial, .curMax = mode.curMax}),
                       Activities::kMatch3Scene) {
        gm().unlimitedMatchSweets = mode.unlimited;
        if (mode.deal && !mode.tutorial) Deal();
    }
    static SlotSetup Seeded(SlotSetup slot) {
        Random::InitState(16);
        return slot;
    }

    LevelManager_Match3& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_Match3>(); }
    Match3_GamePlay& board() { return *level().Board(); }
    Match3_Objective& panel(int k) { return *board().Objectives[static_cast<size_t>(k)]; }
    Match3_Sweet* At(Cell c) { return board().At(c.column, c.row); }

    // The first frames deal; the columns are then set grown (they take two seconds to grow in).
    void Deal() {
        h.Step();
        for (auto& column : board().Columns) column->transform.localScale = {1, 1, 1};
        h.Step();
        Paint();
    }
    void Paint() {
        for (int c = 0; c < Match3Rules::kColumns; ++c)
            for (int r = 0; r < Match3Rules::kRows; ++r) At({c, r})->SetKind(c % 2 + 2 * (r % 2));
        ClearMarks();
    }
    void ClearMarks() {
        for (auto& s : board().AllSweets) {
            s->isObjective = false;
            if (s->ObjectiveGlow) s->ObjectiveGlow->SetActive(false);
            s->SetKind(s->SweetID);
        }
    }
    void PaintPath(const std::vector<Cell>& path, int kind = kFree) {
        for (Cell c : path) At(c)->SetKind(kind);
    }
    // Marks the sweet in a cell as the one panel k asks for.
    Match3_Sweet* Mark(int k, Cell c) {
        Match3_Sweet* s = At(c);
        s->SetKind(panel(k).SweetID);
        s->AssignAsObjective();
        return s;
    }
    static Vector2 Where(const Match3_Sweet& s) { return LevelFixture::Where(s.sceneObject()); }
    // Presses on the first cell, drags through the others one after another, and lets go there
    // unless asked not to.
    void Drag(const std::vector<Cell>& path, bool release = true) {
        std::vector<Vector2> points;
        for (Cell c : path) points.push_back(Where(*At(c)));
        h.PressWorld(points[0]);
        for (size_t i = 1; i < points.size(); ++i) h.DragToWorld(points[i], 0.1f);
        h.Step();
        if (release) h.ReleaseWorld(points.back());
    }
    // Every cell holds exactly one sweet, resting on it, and the board knows no other.
    bool Whole() {
        if (board().AllSweets.size() != static_cast<size_t>(Match3Rules::kColumns * Match3Rules::kRows)) return false;
        for (int c = 0; c < Match3Rules::kColumns; ++c)
            for (int r = 0; r < Match3Rules::kRows; ++r) {
                Match3_Sweet* s = At({c, r});
                if (!s || s->x != static_cast<float>(c) || s->y != static_cast<float>(r) || s->IsDestroyPending()) return false;
                if (s->transform().localPosition.y != Match3Rules::RowY(r)) return false;
            }
        return true;
    }
    int Marked() {
        int n = 0;
        for (auto& s : board().AllSweets) n += s->isObjective ? 1 : 0;
        return n;
    }
};
