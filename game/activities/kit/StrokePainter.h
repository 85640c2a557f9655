#pragma once
// Painting by erasure: a render texture holds a snapshot of the bare skin over the layer to reveal, and a
// stroke stamps "DOT.png" into it once per design unit of finger travel, making the snapshot transparent
// under each stamp. One begin/end, and so one draw call, per stroke.
//
// The template's image is scaled once to the stamp's size, smoothly sampled, and every stamp stands on whole
// texture pixels: each one then copies that image texel for texel, which the GL backend does without
// filtering, cheaper than smoothing every stamp anew. A stamp moves by at most half a pixel for it.
#include <initializer_list>
#include <memory>

#include "core/Math.h"
#include "render/RenderTypes.h"
#include "render/Texture.h"

namespace engine {
class Node;
class Sprite;
class RenderTexture;
}  // namespace engine

namespace kit {

// Moves this short or shorter paint nothing (finger jitter).
inline constexpr float kMinStroke = 2.0f;

// Erases by the stamp's own alpha, so a round dot erases a round spot with its soft edge.
inline constexpr engine::BlendFunc kEraseBlend{engine::BlendFactor::Zero, engine::BlendFactor::OneMinusSrcAlpha};

class StrokePainter {
public:
    StrokePainter();
    ~StrokePainter();
    StrokePainter(const StrokePainter&) = delete;
    StrokePainter& operator=(const StrokePainter&) = delete;

    // The scene's texture and its hidden stamp template; the stamp takes the template's texture, colour and scale.
    void attach(engine::RenderTexture* texture, engine::Sprite* brushTemplate, engine::BlendFunc blend);

    // Stamps from `from` towards `to`, shifted by `offset`: one stamp per unit, none for a move of
    // kMinStroke or less. `follow`, when given, is moved to each point of the stroke. Returns the stamps drawn.
    int stroke(engine::Vec2 from, engine::Vec2 to, engine::Vec2 offset = {}, engine::Node* follow = nullptr);
    // The whole texture transparent: everything beneath shows.
    void clear();

private:
    // Makes the stamp for the template as it is now (again only when its image or scale changed).
    void prepareStamp();

    engine::RenderTexture* texture_ = nullptr;
    engine::Sprite* template_ = nullptr;
    engine::BlendFunc blend_{};
    std::unique_ptr<engine::Sprite> stamp_;
    // What the stamp's image was made from.
    engine::TexturePtr sizedFrom_;
    float sizedScaleX_ = 0, sizedScaleY_ = 0;
    bool snap_ = false;  // stamps stand on whole pixels
};

}  // namespace kit
