/*
 * Hands the line and its delay to SceneKit::Say whenever the component is enabled.
 */
#include "core/spoken_line.h"

#include "core/scene_kit.h"

void SpokenLine::OnEnable() { SceneKit::Say(*this, line, delay); }
