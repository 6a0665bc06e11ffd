// The layering is a rule the tests read off the sources: a forbidden include fails here.
#include <gtest/gtest.h>

#include "tests/layout/include_rules.h"

TEST(IncludeGraph, TheGameFollowsItsLayers) {
    for (const std::string& line : include_rules::ForbiddenIncludes(KP_SOURCE_DIR)) ADD_FAILURE() << line;
}

// A small tree with deliberate wrong includes beside allowed ones: each wrong one is named.
TEST(IncludeGraph, AWrongIncludeIsNamed) {
    const std::vector<std::string> expected{
        "core/uses_a_screen.h: includes screens/map/map_scene.h",
        "core/uses_sdl.h: includes <SDL.h> (SDL is the platform's)",
        "engine/uses_core.h: includes core/game_manager.h",
        "minigames/cctv/uses_the_map.h: includes screens/map/map_level.h",
        "minigames/jigsaw/uses_another_minigame.h: includes minigames/runner/runner_player.h",
        "screens/uses_the_platform.h: includes engine/platform/sdl_draw.h (private to the engine)",
    };
    EXPECT_EQ(include_rules::ForbiddenIncludes(KP_TEST_FIXTURES "/include_graph"), expected);
}
