/*
 * Runs one endless routine that steps through the colour list and writes each blended colour to
 * all the listed images, one step per frame.
 */
#include "screens/face_paint/colour_change.h"

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/image.h"

void ColorChange::Start() {
    if (allowedColours.empty()) {
        Log::Error("ColorChange: \"{}\" has no colours to cycle through", name());
        return;
    }
    StartRoutine(Cycle());
}

Routine ColorChange::Cycle() {
    for (;;) {
        // Steps before it blends: from index 0 with four colours the targets run 1, 2, 3, 0.
        colourIndex = colourIndex + 1 < static_cast<int>(allowedColours.size()) ? colourIndex + 1 : 0;
        targetColour = allowedColours[static_cast<size_t>(colourIndex)];
        for (float elapsed = 0; elapsed < changeDuration; elapsed += Time::deltaTime) {
            currectColour = Color::Lerp(startColour, targetColour, changeDuration > 0 ? elapsed / changeDuration : 1);
            for (auto& image : sprites)
                if (image) image->color = currectColour;
            co_await NextFrame{};
        }
        // The loop ends just short of the full blend, so the next one starts from the exact
        // target.
        startColour = targetColour;
        // A zero duration still gives each colour a frame rather than spinning on the spot.
        if (changeDuration <= 0) co_await NextFrame{};
    }
}
