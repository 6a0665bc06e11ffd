#pragma once
// The real jigsaw scene on the real physics, played with the finger through the Harness: the
// test picks the piece on top, drags it over its slot and holds it there.
#include <string>
#include <vector>

#include "engine/harness.h"
#include "engine/render/sprite_renderer.h"
#include "engine/touch_dispatch.h"
#include "minigames/jigsaw/jigsaw_character_selection.h"
#include "minigames/jigsaw/jigsaw_piece.h"
#include "minigames/jigsaw/jigsaw_puzzle.h"
#include "minigames/jigsaw/jigsaw_scene.h"
#include "minigames/jigsaw/level_manager_jigsaw.h"
#include "tests/minigames/level_fixture.h"

struct JigsawFixture : LevelFixture<LevelManager_Jigsaw> {
    explicit JigsawFixture(const LevelMode& mode = {}) : LevelFixture(ActivityId::Jigsaw, JigsawScene::Build, mode) {}
    Jigsaw_Puzzle& puzzle() { return *level().ingamePuzzle; }
    // Past the preview and the fade: the pieces are out and the clock runs.
    void PastThePreview() { h.Advance(4.8f); }
    std::vector<Jigsaw_Piece*> Loose() {
        std::vector<Jigsaw_Piece*> out;
        for (auto& o : puzzle().LaidOut)
            if (o)
                if (auto* p = o->GetComponent<Jigsaw_Piece>()) out.push_back(p);
        return out;
    }
    static Vector2 Flat(Vector3 p) { return {p.x, p.y}; }
    SceneObject& SlotOf(const Jigsaw_Piece& piece) {
        return puzzle().sceneObject().transform.Find(JigsawRules::PositionName(piece.pos))->sceneObject();
    }
    static bool Landed(SceneObject& slot) { return slot.GetComponent<SpriteRenderer>()->enabled(); }
    // A loose piece the finger would pick up at its centre (the one on top there).
    Jigsaw_Piece* OnTop() {
        for (Jigsaw_Piece* p : Loose())
            if (TouchDispatcher::HitAt(Harness::WorldToScreen(Flat(p->transform().Position()))) == &p->sceneObject()) return p;
        return nullptr;
    }
    // Picks the piece up, carries it to `to`, holds it there for `hold` seconds, lets go.
    void Carry(Jigsaw_Piece& piece, Vector2 to, float hold) {
        h.PressWorld(Flat(piece.transform().Position()));
        h.DragToWorld(to, 0.25f);
        h.Advance(hold);
        h.Release();
    }
    // Places every piece as a child would, the one on top first.
    void PlaceAll() {
        while (Jigsaw_Piece* p = OnTop()) {
            Carry(*p, Flat(SlotOf(*p).transform.Position()), 1.5f);
            h.Step();
        }
    }
    // Through the whole picture and its celebration, to the choice of characters.
    void ToTheChoice() {
        PastThePreview();
        PlaceAll();
        h.RunUntil([&] { return level().CharacterSelection->activeInHierarchy(); }, 10);
        h.Step();
    }
    Jigsaw_CharacterSelection& choice() { return *level().CharacterSelection->GetComponent<Jigsaw_CharacterSelection>(); }
    static std::string Card(int n) { return "CharactersBackground (" + std::to_string(n) + ")"; }
};
