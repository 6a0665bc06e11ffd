// Outlined text drawn by the SDL platform: the outline and the words inside it break their lines
// at the same places and stand over each other.
#include "engine/platform/sdl_text.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(SdlText, AWrappedOutlineBreaksWhereItsWordsDoAndFramesThemEvenly) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SdlTextCache cache(renderer);
        if (!cache.Ok()) GTEST_SKIP() << "no font for the game (fonts-comic-neue or fonts-dejavu-core)";
        const std::string caption = "Tap the siren button, then test the lights and the horn!";
        TextStyle plain;
        plain.pixelSize = 48;
        TextStyle outlined = plain;
        outlined.outlinePixels = 4;
        // A line that just fits its words is where a wider outline would break sooner.
        const int snug = static_cast<int>(cache.Measure("Tap the siren", 48).x);
        for (int wrap : {0, snug, snug + 1, snug + 7, 700, 900}) {
            for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
                SCOPED_TRACE("wrap " + std::to_string(wrap) + ", alignment " + std::to_string(static_cast<int>(align)));
                plain.wrapWidth = outlined.wrapWidth = wrap;
                plain.align = outlined.align = align;
                RenderedText words = cache.Get(caption, plain), framed = cache.Get(caption, outlined);
                ASSERT_NE(words.texture, nullptr);
                ASSERT_NE(framed.texture, nullptr);
                // The same lines, each grown by the outline on every side.
                EXPECT_EQ(framed.height, words.height + 2 * outlined.outlinePixels);
                EXPECT_EQ(framed.width, words.width + 2 * outlined.outlinePixels);
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
