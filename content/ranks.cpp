// Ten ranks with rising star thresholds; a level gives 1 to 3 stars (more with bonuses), so the
// first rank comes within a few games and the last after many weeks of play. The first is at 4
// stars because the rank bars fill a quarter a star until a rank is held.
#include <string>

#include "content/game_data.h"
#include "core/scene_kit.h"

namespace {
struct RankRow {
    const char* name;
    int stars;
    const char* icon;
};
constexpr RankRow kRanks[] = {
    {"Patrolman", 4, "ranks/rank_01"},      {"Senior Patrolman", 20, "ranks/rank_02"}, {"Sergeant", 45, "ranks/rank_03"},
    {"Detective", 80, "ranks/rank_04"},     {"Lieutenant", 130, "ranks/rank_05"},      {"Inspector", 200, "ranks/rank_06"},
    {"Captain", 290, "ranks/rank_07"},      {"Superintendent", 400, "ranks/rank_08"},  {"Chief Constable", 540, "ranks/rank_09"},
    {"Commissioner", 700, "ranks/rank_10"},
};
}  // namespace

const std::vector<const Rank*>& GameRanks() {
    static std::vector<Rank> ranks = [] {
        std::vector<Rank> out;
        int id = 1;
        for (const RankRow& row : kRanks) out.push_back({row.name, row.stars, SceneKit::Art(row.icon), nullptr, id++});
        return out;
    }();
    static std::vector<const Rank*> chain = [] {
        std::vector<const Rank*> out;
        for (size_t i = 0; i < ranks.size(); ++i) {
            if (i + 1 < ranks.size()) ranks[i].nextRank = &ranks[i + 1];
            out.push_back(&ranks[i]);
        }
        return out;
    }();
    return chain;
}

const std::vector<const Clothing*>& GameClothing() {
    static std::vector<Clothing> outfits = [] {
        const auto& r = GameRanks();
        // Suit i opens at the rank with RankID i + 2: one suit a rank from the second rank on, as
        // the dress-up's "previous" on the first suit expects.
        const char* names[] = {"police", "traffic", "detective", "sheriff", "dog_handler", "harbour", "pilot", "parade", "commissioner"};
        std::vector<Clothing> out;
        int id = 0;
        for (const char* name : names) {
            // The default suit's art has no suffix.
            std::string s = id == 0 ? "" : std::string("_") + name;
            const Rank* rank = static_cast<size_t>(id + 1) < r.size() ? r[static_cast<size_t>(id + 1)] : r.back();
            out.push_back({SceneKit::Art("character/torso" + s), SceneKit::Art("character/arm_left" + s),
                           SceneKit::Art("character/arm_right" + s), SceneKit::Art(std::string("customisation/suit_") + name), rank, id});
            ++id;
        }
        return out;
    }();
    static std::vector<const Clothing*> list = [] {
        std::vector<const Clothing*> out;
        for (auto& c : outfits) out.push_back(&c);
        return out;
    }();
    return list;
}

const std::vector<Hats>& GameHats() {
    static std::vector<Hats> hats = [] {
        const auto& r = GameRanks();
        return std::vector<Hats>{
            {"hat_police", r[0], SceneKit::Art("character/hat_police")},
            {"hat_helmet", r[1], SceneKit::Art("character/hat_helmet")},
            {"hat_cap", r[2], SceneKit::Art("character/hat_cap")},
            {"hat_sheriff", r[5], SceneKit::Art("character/hat_sheriff")},
            {"hat_commissioner", r[9], SceneKit::Art("character/hat_commissioner")},
        };
    }();
    return hats;
}
