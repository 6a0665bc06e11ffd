/*
 * Runs the board from deal to pop. Start checks the scene and deals, then Update re-reads the grid
 * and redraws the chain line frame by frame. The touch calls work on SweetsSelected: PressOn opens
 * selection, PointerOver adds sweets or takes them back, and Release judges the chain, starts
 * MatchPop if it qualifies and then drops it. AllSweets lists the sweets in play, while the cells
 * of SweetsArray are filled from transform positions, so code that moves a sweet must land it
 * exactly on a row or the grid will miss it.
 */
#include "minigames/match3/match3_gameplay.h"

#include <algorithm>
#include <array>
#include <string>

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/render/line_renderer.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "minigames/match3/level_manager_match3.h"
#include "minigames/match3/match3_objective.h"
#include "minigames/match3/match3_sweet.h"

using Match3Rules::ColumnX;
using Match3Rules::kCell;
using Match3Rules::RowY;

namespace {
constexpr float kGrowFrom = 0.05f;

// Without a GameManager this is false, so the board ignores the finger.
bool HasControl() { return GameManager::instance && GameManager::instance->playerHasControl; }

// Each sweet joining, and the pop, sounds a little higher the longer the chain.
float PopPitch(size_t chainLength) { return 1.0f + 0.04f * static_cast<float>(std::clamp<size_t>(chainLength, 1, 12) - 1); }
}  // namespace

// Null when the board has no level above it; callers test for that and play on without a clock or
// a score.
LevelManager_Match3* Match3_GamePlay::Level() const { return GetComponentInParent<LevelManager_Match3>(); }

int Match3_GamePlay::IndexInChain(const Match3_Sweet& sweet) const {
    for (size_t i = 0; i < SweetsSelected.size(); ++i)
        if (SweetsSelected[i].get() == &sweet) return static_cast<int>(i);
    return -1;
}

// Cells off the board give nullptr, so callers may ask for c - 1 or r + 1 at an edge without
// checking first.
Match3_Sweet* Match3_GamePlay::At(int column, int row) const {
    if (column < 0 || column >= columnSize || row < 0 || row >= rowSize) return nullptr;
    return SweetsArray[static_cast<size_t>(column)][static_cast<size_t>(row)].get();
}

// Found by name, counted from 1: column 0 is "Column (1)". The container must be that object's
// first child.
Transform* Match3_GamePlay::Container(int column) const {
    const std::string name = "Column (" + std::to_string(column + 1) + ")";
    Transform* col = transform().Find(name);
    return col && col->ChildCount() > 0 ? &col->GetChild(0) : nullptr;
}

// What the board cannot do without, said in one line; a board without sweets or columns deals
// nothing, one without a mega sweet pops chains of five as ordinary ones.
bool Match3_GamePlay::CheckScene() {
    std::string missing;
    auto note = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
    bool fatal = false;
    if (!Sweet) {
        note("no sweet template");
        fatal = true;
    }
    // Sweets hang in the containers, so one missing column is enough to keep the whole board
    // empty.
    for (int c = 0; c < columnSize; ++c)
        if (!Container(c)) {
            note("no \"Column (" + std::to_string(c + 1) + ")\" with a container");
            fatal = true;
        }
    if (!MegaSweet) note("no mega sweet template (chains of five make none)");
    int panels = 0;
    for (auto& o : Objectives) panels += o ? 1 : 0;
    if (panels < Match3Rules::kObjectives)
        note(std::to_string(panels) + " objective panels of " + std::to_string(Match3Rules::kObjectives));
    if (!missing.empty()) Log::Error("Match3_GamePlay: {}{}", missing, fatal ? "; the board stays empty" : "");
    return !fatal;
}

void Match3_GamePlay::Start() {
    LevelManager_Match3* level = Level();
    const bool tutorial = level && level->InTutorial();
    // The real board is hidden behind the tutorial's copy, but the rest of Start still runs and
    // deals it.
    if (tutorial) sceneObject().SetActive(false);
    if (level && level->TutorialGO) level->TutorialGO->SetActive(tutorial);
    // Must come before SetupGame, whose SetupObjectives reads Difficulty to decide how many panels
    // open.
    if (level) level->Difficulty = level->Slot().difficulty;
    // A chain can hold at most one sweet per cell, 36 in all, so DrawChain need not grow the list
    // during play.
    if (ChainLine) ChainLine->points.reserve(columnSize * rowSize);
    ready = CheckScene();
    if (ready) SetupGame();
    // The columns grow in from nearly nothing: exactly nothing would leave the sweets' touch areas
    // without a shape until they grew.
    for (auto& column : Columns)
        if (column) column->transform.localScale = {kGrowFrom, kGrowFrom, 1};
}

void Match3_GamePlay::Update() {
    if (!ready) return;
    if (SweetsSelected.empty()) {
        // The chain's kind is stored as SweetID + 1, so that 0 can mean no chain: red, SweetID 0,
        // is held as 1.
        SelectedSweetID = 0;
    } else if (Match3_Sweet* first = SweetsSelected[0].get(); first && !first->isMegaSweet) {
        SelectedSweetID = first->SweetID + 1;
    } else if (SweetsSelected.size() >= 2 && SweetsSelected[1]) {
        // A chain opened by a mega sweet takes its kind from the second sweet. While the mega
        // sweet is alone neither branch runs and the value stays as it was.
        SelectedSweetID = SweetsSelected[1]->SweetID + 1;
    }
    GrowColumns();
    RefreshGrid();
    // Time's up or won with the finger still down: the chain goes, nothing pops.
    if (selectionMode && Level() && Level()->RunOver()) DropChain();
    DrawChain();
}

// Moves each column a share of the remaining way to full size: at 60 frames a second t is 0.05, so
// the first step goes from 0.05 to 0.0975. The clamp keeps a long frame from overshooting 1.
void Match3_GamePlay::GrowColumns() {
    const float t = Mathf::Clamp01(3 * Time::deltaTime);
    for (auto& column : Columns) {
        if (!column) continue;
        Vector3& s = column->transform.localScale;
        if (s.x == 1 && s.y == 1) continue;
        float x = Mathf::Lerp(s.x, 1, t), y = Mathf::Lerp(s.y, 1, t);
        // The lerp only nears 1; settle once the difference cannot be seen.
        if (x > 0.999f && y > 0.999f) x = y = 1;
        s = {x, y, s.z};
    }
}

// Rebuilt from world positions each frame, so the line follows its sweets and vanishes as soon as
// the chain is empty.
void Match3_GamePlay::DrawChain() {
    if (!ChainLine) return;
    auto& points = ChainLine->points;
    points.clear();
    for (auto& s : SweetsSelected)
        if (s) points.push_back(s->transform().Position());
}

// Appends to AllSweets without clearing it, so a second deal needs the list emptied first, as
// ShuffleBoard does.
void Match3_GamePlay::SetupGame() {
    // Each sweet goes straight into its column's container at its row: the place dealing it on the
    // board and moving it in would give, and still right for a shuffle while the columns grow in.
    for (int c = 0; c < columnSize; ++c) {
        Transform* container = Container(c);
        if (!container) continue;
        for (int r = 0; r < rowSize; ++r) {
            SceneObject& o = Instantiate(Sweet, container);
            auto* sweet = o.GetComponent<Match3_Sweet>();
            if (!sweet) {
                Log::Error("Match3_GamePlay: the sweet template \"{}\" has no Match3_Sweet", Sweet.name);
                Destroy(o);
                // A template without the component would fail for the other cells too, so the deal
                // stops here and no objectives are set up.
                return;
            }
            sweet->RandomiseSweet();
            o.transform.localPosition = {0, RowY(r), 0};
            // x and y are cell indices kept as floats, not positions: column 2, row 3 is stored as
            // 2 and 3.
            sweet->x = static_cast<float>(c);
            sweet->y = static_cast<float>(r);
            SweetsArray[static_cast<size_t>(c)][static_cast<size_t>(r)] = *sweet;
            AllSweets.emplace_back(*sweet);
        }
    }
    RefreshGrid();
    SetupObjectives();
}

void Match3_GamePlay::ShuffleBoard() {
    LevelManager_Match3* level = Level();
    if (level && level->InTutorial()) {
        // The tutorial ends here: the scene opens again for the first real run.
        level->useTimer = true;
        level->Slot().tutorial = false;
        SceneManager::ReloadActiveScene();
        return;
    }
    // After the run has ended a shuffle does nothing, so the final board stays as it was.
    if (!ready || (level && level->RunOver())) return;
    if (ShuffleSound && !SoundManager::SfxMuted())
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(ShuffleSound);
    // The chain goes first, while its sweets still exist to be deselected.
    DropChain();
    for (auto& s : AllSweets)
        if (s) Destroy(s->sceneObject());
    AllSweets.clear();
    // The new deal marks sweets again for open panels that are not yet complete; ticked panels and
    // the score are kept.
    SetupGame();
}

// The order matters: the first step sets x and the cells from the transforms, the second sorts by
// that x, and the third links neighbours through the cells.
void Match3_GamePlay::RefreshGrid() {
    UpdateAllInArray();
    SortIntoColumns();
    AssignToNeighbours();
}

// Finds each sweet's cell by exact comparison of local positions: a container at x -0.75 is column
// 2, a sweet at y -6 is row 2. Local values are unaffected by the columns' growing scale. A sweet
// between rows claims no cell and keeps its old y.
void Match3_GamePlay::UpdateAllInArray() {
    for (auto& s : AllSweets) {
        if (!s) continue;
        Transform* container = s->transform().Parent();
        if (!container) continue;
        int c = 0;
        while (c < columnSize && container->localPosition.x != ColumnX(c)) ++c;
        if (c == columnSize) continue;
        s->x = static_cast<float>(c);
        const float localY = s->transform().localPosition.y;
        for (int r = 0; r < rowSize; ++r)
            if (localY == RowY(r)) {
                // Cells are only written here, so a vacated one keeps its old reference until
                // another sweet lands in it.
                SweetsArray[static_cast<size_t>(c)][static_cast<size_t>(r)] = s;
                s->y = static_cast<float>(r);
                break;
            }
    }
}

// UpdateAllInArray has just read x from the parent, so sweets already in a column stay put. What
// moves is a sweet whose parent matches no column; it goes to the container of the x it last had.
void Match3_GamePlay::SortIntoColumns() {
    for (auto& s : AllSweets) {
        if (!s) continue;
        Transform* want = Container(static_cast<int>(s->x));
        if (want && s->transform().Parent() != want) s->transform().SetParent(want, true);
    }
}

// Links are set only where a neighbour exists and are not reset otherwise, so a sweet at an edge
// keeps whatever link it had on that side.
void Match3_GamePlay::AssignToNeighbours() {
    for (int c = 0; c < columnSize; ++c)
        for (int r = 0; r < rowSize; ++r) {
            Match3_Sweet* s = At(c, r);
            if (!s) continue;
            if (Match3_Sweet* n = At(c, r + 1)) s->AboveSweet = *n;
            if (Match3_Sweet* n = At(c, r - 1)) s->BelowSweet = *n;
            if (Match3_Sweet* n = At(c - 1, r)) s->LeftSweet = *n;
            if (Match3_Sweet* n = At(c + 1, r)) s->RightSweet = *n;
        }
}

// Only opens selection; the pressed sweet itself joins through PointerOver.
void Match3_GamePlay::PressOn(Match3_Sweet& /*sweet*/) {
    if (!HasControl() || !ready || (Level() && Level()->RunOver())) return;
    selectionMode = true;
}

// Called again and again while the finger rests on a sweet, so it must cope with one that is
// already in the chain.
void Match3_GamePlay::PointerOver(Match3_Sweet& sweet) {
    if (!HasControl() || !selectionMode) return;
    const int kind = sweet.SweetID + 1;
    if (SelectedSweetID == kind || SelectedSweetID == 0 || SelectedSweetID == Match3Rules::kAnyKind || sweet.isMegaSweet) {
        if (SelectedSweetID == Match3Rules::kAnyKind) SelectedSweetID = kind;
        const size_t before = SweetsSelected.size();
        sweet.SelectSweet();
        // SelectSweet decides whether the sweet joins, so the sound waits for the chain to have
        // really grown. The fourth sweet plays at pitch 1.12, and from the twelfth on it stays at
        // 1.44.
        if (SweetsSelected.size() > before && SelectSound && !SoundManager::SfxMuted())
            if (auto* source = GetComponent<AudioSource>()) {
                source->SetPitch(PopPitch(SweetsSelected.size()));
                source->PlayOneShot(SelectSound);
            }
    }
    const int at = IndexInChain(sweet);
    if (at < 0) return;
    // With five sweets chained and the finger on the third, at is 2: 3 < 5 and then 3 < 4 each
    // drop one sweet, and at length 3 the cutting stops.
    if (at + 1 < static_cast<int>(SweetsSelected.size())) {
        // Back over an earlier sweet: the chain loses its newest sweet each frame the finger
        // stays, so it is cut back to this one and stays joined up on the way.
        if (Match3_Sweet* last = SweetsSelected.back().get()) last->DeselectSweet();
        SweetsSelected.pop_back();
        nothingSaidFor = nullptr;
    } else if (nothingSaidFor != &sweet) {
        // Said once for each sweet the finger rests on, not every frame it stays there.
        Log::Info("Nothing ");
        nothingSaidFor = &sweet;
    }
}

void Match3_GamePlay::Release() {
    SelectedSweetID = 0;
    LevelManager_Match3* level = Level();
    const bool over = level && level->RunOver();
    Match3_Sweet* first = SweetsSelected.empty() ? nullptr : SweetsSelected[0].get();
    const int length = static_cast<int>(SweetsSelected.size());
    // The length counts drawn sweets only; a mega sweet's row is added later and cannot help a
    // short chain reach four.
    if (!over && first && isMatch(first->SweetID) && length >= Match3Rules::kMinPop) {
        const bool special = hasSpecial();
        // Must be asked before MatchPop starts, because it also stores the row to clear in
        // MegaSweetX.
        const bool mega = hasMegaSweet();
        // MatchPop works on SweetsSelected itself, so its part up to the first wait has to run
        // before DropChain empties the list.
        StartRoutine(MatchPop(length, special, mega));
    }
    DropChain();
}

void Match3_GamePlay::DropChain() {
    for (auto& s : SweetsSelected)
        if (s) s->DeselectSweet();
    SweetsSelected.clear();
    selectionMode = false;
    nothingSaidFor = nullptr;
}

// The first sweet of another kind settles the answer: red, red, blue fails at the blue, while red,
// mega, red passes at the mega sweet. A chain opened by a mega sweet passes whatever follows, and
// an empty chain counts as a match.
bool Match3_GamePlay::isMatch(int IDToMatch) const {
    const Match3_Sweet* first = SweetsSelected.empty() ? nullptr : SweetsSelected[0].get();
    for (auto& s : SweetsSelected) {
        if (!s || s->SweetID == IDToMatch) continue;
        return s->isMegaSweet || (first && first->isMegaSweet);
    }
    return true;
}

bool Match3_GamePlay::hasSpecial() const {
    return std::any_of(SweetsSelected.begin(), SweetsSelected.end(), [](const Ref<Match3_Sweet>& s) { return s && s->isSpecial; });
}

// Stops at the first mega sweet, so a second one in the same chain clears no further row. Without
// one, MegaSweetX keeps its old value.
bool Match3_GamePlay::hasMegaSweet() {
    for (auto& s : SweetsSelected)
        if (s && s->isMegaSweet) {
            MegaSweetX = static_cast<int>(s->y);
            return true;
        }
    return false;
}

// AmountInMatch stays the drawn length even after a mega sweet's row has been appended to
// SweetsSelected, so pitch, new mega sweet and achievement depend on the chain alone.
Routine Match3_GamePlay::MatchPop(int AmountInMatch, bool /*hasSpecial*/, bool hasMegaSweet) {
    auto* source = GetComponent<AudioSource>();
    const bool sound = source && !SoundManager::SfxMuted();
    if (hasMegaSweet) {
        if (GameManager* gm = GameManager::instance) gm->AchievementSpecifics.MegaSweetsUsed += 1;
        // Appended behind the drawn chain, which keeps the index of its last sweet valid. The
        // InChain test stops a sweet from being popped twice.
        for (auto& s : AllSweets)
            if (s && static_cast<int>(s->y) == MegaSweetX && !InChain(*s)) SweetsSelected.push_back(s);
        if (sound && MegaSound) source->PlayOneShot(MegaSound);
    }
    const size_t last = static_cast<size_t>(AmountInMatch - 1);
    bool megaMade = false;
    if (AmountInMatch >= Match3Rules::kMegaChain && last < SweetsSelected.size() && SweetsSelected[last]) {
        // The new mega sweet shares the last sweet's cell until that one pops. It comes later in
        // AllSweets, so the refresh leaves it, not the old sweet, in the grid.
        megaMade = SpawnMegaSweet(SweetsSelected[last]->x, SweetsSelected[last]->y) != nullptr;
        RefreshGrid();
        // If a mega sweet was used, this sound has already been played for the same pop.
        if (sound && megaMade && MegaSound && !hasMegaSweet) source->PlayOneShot(MegaSound);
    }
    if (sound && PopSound) {
        source->SetPitch(PopPitch(static_cast<size_t>(AmountInMatch)));
        source->PlayOneShot(PopSound);
    }
    for (size_t i = 0; i < SweetsSelected.size(); ++i) {
        Ref<Match3_Sweet> s = SweetsSelected[i];
        if (!s) continue;
        for (auto& o : Objectives) {
            if (!o) continue;
            // A marked sweet of the panel's kind scores, and so does a special one if the panel is
            // open. A sweet that is both starts Complete twice, and the second call returns at
            // once.
            if (s->isObjective && o->SweetID == s->SweetID) StartRoutine(o->Complete());
            if (s->isSpecial && o->Unlocked && o->SweetID == s->SweetID) StartRoutine(o->Complete());
        }
        // The lines below still read x and y from the popped sweet, so it has to outlive this
        // call. Both are current: with chain sweets in rows 1 and 2 of a column, popping the lower
        // one moves the other to row 1 before its turn.
        Pop(*s);
        if (i == last && megaMade) continue;  // the new mega sweet holds the cell
        for (auto& other : AllSweets)
            if (other && other->x == s->x && other->y > s->y) MoveSweet(*other, other->transform().localPosition.y - kCell);
        // 0 - 1.5 is the local height of row 5, the top one, which the fall has just left empty.
        SpawnNewSweet(s->x, 0, -kCell);
    }
    RefreshGrid();
    // Exactly ten is enough, despite the flag's name.
    if (AmountInMatch >= Match3Rules::kBigChain)
        if (AchievementsManager* am = AchievementsManager::instance.get()) am->match3_MatchedMoreThan10 = true;
    // Emptied before the wait, so a chain begun in the meantime is not wiped when the routine
    // resumes.
    SweetsSelected.clear();
    co_await NextFrame{};
    RefreshGrid();
}

// Off the board for good, with a burst where it was.
void Match3_GamePlay::Pop(Match3_Sweet& sweet) {
    // Out of the list first, or the refresh in SpawnNewSweet would write the popped sweet back
    // into its cell.
    std::erase_if(AllSweets, [&sweet](const Ref<Match3_Sweet>& s) { return s.get() == &sweet; });
    // Hung on the container rather than the sweet, so the burst outlives it.
    if (PopEffect) Instantiate(PopEffect, sweet.transform().Parent(), sweet.transform().Position());
    Destroy(sweet.sceneObject());
}

// Position and row index change together, because MatchPop compares y again before the grid is
// next read.
void Match3_GamePlay::MoveSweet(Match3_Sweet& sweet, float y) {
    sweet.transform().localPosition.y = y;
    sweet.y -= 1;
    sweet.Drop(1);
}

Match3_Sweet* Match3_GamePlay::SpawnNewSweet(float x, float y, float amountRemovedFromColumn) {
    Transform* container = Container(static_cast<int>(x));
    if (!container || !Sweet) return nullptr;
    SceneObject& o = Instantiate(Sweet, container);
    auto* sweet = o.GetComponent<Match3_Sweet>();
    if (!sweet) return nullptr;
    sweet->RandomiseSweet();
    // The top row: a container's rows count up from -9, so the last sits 1.5 below its origin.
    o.transform.localPosition = {0, y + amountRemovedFromColumn, 0};
    sweet->x = x;
    sweet->y = static_cast<float>(rowSize - 1);
    // It falls in from above the board.
    sweet->Drop(1);
    AllSweets.emplace_back(*sweet);
    RefreshGrid();
    return sweet;
}

// The caller must refresh the grid itself. A null result makes MatchPop refill the cell like any
// other.
Match3_Sweet* Match3_GamePlay::SpawnMegaSweet(float x, float y) {
    Transform* container = Container(static_cast<int>(x));
    if (!container || !MegaSweet) return nullptr;
    SceneObject& o = Instantiate(MegaSweet, container);
    auto* mega = o.GetComponent<Match3_Sweet>();
    if (!mega) {
        Log::Error("Match3_GamePlay: the mega sweet template \"{}\" has no Match3_Sweet", MegaSweet.name);
        Destroy(o);
        return nullptr;
    }
    o.transform.localPosition = {0, RowY(static_cast<int>(y)), 0};
    mega->x = x;
    mega->y = y;
    AllSweets.emplace_back(*mega);
    return mega;
}

// Without a level the board plays as difficulty 1. Difficulty 2, for example, opens panels 0 to 3
// and asks for four; one that opens none leaves the level's target unchanged.
void Match3_GamePlay::SetupObjectives() {
    LevelManager_Match3* level = Level();
    const int difficulty = level ? level->Difficulty : 1;
    const Match3Rules::ObjectiveSetup setup = Match3Rules::ObjectivesFor(difficulty);
    if (setup.open == 0) Log::Error("Match3_GamePlay: difficulty {} opens no objective", difficulty);
    else if (level) level->ScoreToCompleteLevel = setup.scoreToComplete;
    for (int k = 0; k < setup.open && k < static_cast<int>(Objectives.size()); ++k)
        if (Objectives[static_cast<size_t>(k)]) Objectives[static_cast<size_t>(k)]->Unlock();
    PickObjectivesOutOfSweets();
}

// Sorts the dealt sweets by the panel that wants them, then marks one at random for each open,
// unfinished panel. A panel whose kind was not dealt gets no marked sweet from this pass.
void Match3_GamePlay::PickObjectivesOutOfSweets() {
    const size_t panels = std::min<size_t>(Objectives.size(), Match3Rules::kObjectives);
    std::array<std::vector<Match3_Sweet*>, Match3Rules::kObjectives> candidates;
    for (auto& s : AllSweets) {
        if (!s) continue;
        for (size_t k = 0; k < panels; ++k) {
            Match3_Objective* o = Objectives[k].get();
            // The first three are open at every difficulty; the last two only when unlocked.
            if (o && o->SweetID == s->SweetID && !o->isComplete && (k < 3 || o->Unlocked)) {
                candidates[k].push_back(s.get());
                break;
            }
        }
    }
    for (size_t k = 0; k < panels; ++k) {
        Match3_Objective* o = Objectives[k].get();
        if (!o || !o->Unlocked || o->isComplete || candidates[k].empty()) continue;
        Match3_Sweet* picked = candidates[k][static_cast<size_t>(Random::Range(0, static_cast<int>(candidates[k].size())))];
        picked->AssignAsObjective();
    }
}
