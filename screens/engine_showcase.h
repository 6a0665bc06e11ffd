#pragma once
// "EngineShowcase": every drawing feature, a voice line, an effect, a button, a slider and a
// draggable object, so the engine can be looked at and tried before any minigame exists.
namespace EngineShowcase {
inline constexpr const char* kSceneName = "EngineShowcase";
void Build();
}  // namespace EngineShowcase
