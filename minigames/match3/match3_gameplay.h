#pragma once
// The six-by-six match-3 board: the deal, the chain the finger draws over touching sweets of one
// kind (corners count, and any chain sweet anchors the next), the pop of four or more with the
// columns falling and refilling from the top, mega sweets that join any chain and clear their
// row, the marked sweets of the objective panels and the shuffle. The grid is read again from
// the sweets' exact places every frame.
#include <array>
#include <vector>

#include "core/start_order.h"
#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"
#include "minigames/match3/match3_rules.h"

class Match3_Sweet;
class Match3_Objective;
class LevelManager_Match3;
class LineRenderer;

class Match3_GamePlay : public Component {
public:
    static constexpr int columnSize = Match3Rules::kColumns, rowSize = Match3Rules::kRows;
    Prefab Sweet;
    Prefab MegaSweet;
    // [column][row], row 0 at the bottom; overwritten, never cleared.
    std::array<std::array<Ref<Match3_Sweet>, rowSize>, columnSize> SweetsArray;
    std::vector<Ref<Match3_Sweet>> SweetsSelected;
    std::vector<Ref<Match3_Objective>> Objectives;
    std::vector<SpritePtr> ObjectiveSweets;
    std::vector<Ref<SceneObject>> Columns;
    std::vector<Ref<Match3_Sweet>> AllSweets;
    int MegaSweetX = 0;  // the row of the mega sweet found in the chain
    int SelectedSweetID = 0;
    bool selectionMode = false;
    // The line drawn through the chain, the burst left where a sweet popped, and the sounds.
    Ref<LineRenderer> ChainLine;
    Prefab PopEffect;
    AudioClipPtr SelectSound, PopSound, MegaSound, ObjectiveSound, ShuffleSound;

    // After the panels, which choose their kinds first.
    int ExecutionOrder() const override { return StartOrder::kBoard; }
    void Start() override;
    void Update() override;

    void SetupGame();
    void ShuffleBoard();
    void UpdateAllInArray();
    void SortIntoColumns();
    void AssignToNeighbours();
    // The three, in this order.
    void RefreshGrid();
    Routine MatchPop(int AmountInMatch, bool hasSpecial, bool hasMegaSweet);
    bool isMatch(int IDToMatch) const;
    bool hasSpecial() const;
    bool hasMegaSweet();

    // The finger, through the sweets' touch handlers.
    void PressOn(Match3_Sweet& sweet);
    void PointerOver(Match3_Sweet& sweet);
    void Release();

    bool InChain(const Match3_Sweet& sweet) const { return IndexInChain(sweet) >= 0; }
    int IndexInChain(const Match3_Sweet& sweet) const;
    // The sweet resting in a cell, or nullptr.
    Match3_Sweet* At(int column, int row) const;
    LevelManager_Match3* Level() const;

private:
    bool CheckScene();
    void SetupObjectives();
    void PickObjectivesOutOfSweets();
    Match3_Sweet* SpawnNewSweet(float x, float y, float amountRemovedFromColumn);
    Match3_Sweet* SpawnMegaSweet(float x, float y);
    void MoveSweet(Match3_Sweet& sweet, float y);
    void Pop(Match3_Sweet& sweet);
    void DropChain();
    void DrawChain();
    void GrowColumns();
    Transform* Container(int column) const;
    bool ready = false;
    const Match3_Sweet* nothingSaidFor = nullptr;
};
