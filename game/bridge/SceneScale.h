#pragma once
// The vertical squeeze of the running scene that makes room for a banner.

// Tag of the squeeze action, so that a new squeeze replaces one still running.
inline constexpr int kSceneScaleActionTag = 0x5ca1e;

// Scales the running scene to x 1 and y "AdScale" over `seconds` (0 = at once); nothing without a scene.
void scaleRunningSceneToAdScale(double seconds);

namespace engine {
class Scene;
}
// A new scene starts at the stored "AdScale": a banner shown before the scene came keeps its room, so that
// nothing of the new scene lies under it.
void squeezeNewScene(engine::Scene& scene);
