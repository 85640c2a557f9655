#pragma once
// Full-screen containers: a plain layer and a layer filled with one colour.
#include <memory>

#include "scene/Node.h"

namespace engine {

// A layer covers the design space; its anchor is the bottom-left corner.
class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
    const char* className() const override { return "Layer"; }
};

class LayerColor : public Layer {
public:
    LayerColor(Color4B color, Size size);
    static std::unique_ptr<LayerColor> create(Color4B color);
    static std::unique_ptr<LayerColor> create(Color4B color, Size size);
    const char* className() const override { return "LayerColor"; }
    void draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) override;
};

}  // namespace engine
