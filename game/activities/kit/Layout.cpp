/*
 * Builds sprites from layout rows, mapping position and scale from design space unless the row
 * asks for raw values.
 */
#include "activities/kit/Layout.h"

#include "core/Globals.h"
#include "scene/Sprite.h"

using namespace engine;

namespace kit {

void applyScale(Node& node, Scale basis, float factor) {
    switch (basis) {
        case Scale::Fitted:
            // With designFitScale() at (1.5, 1.2) and factor 2, Fitted gives (3, 2.4), while
            // FxBoth gives 3 on both axes.
            node.setScale(factor * designFitScale().x, factor * designFitScale().y);
            break;
        case Scale::Design:
            node.setScale(factor * designScale());
            break;
        case Scale::Raw:
            node.setScale(factor);
            break;
        case Scale::FxBoth:
            node.setScale(factor * designFitScale().x);
            break;
    }
}

Sprite* addSprite(Node& parent, const LayoutRow& row) {
    Sprite* s = parent.addChild(Sprite::create(row.file), row.z);
    if (row.name[0] != '\0') s->setName(row.name);
    if (row.anchor != Vec2{0.5f, 0.5f}) s->setAnchorPoint(row.anchor);
    s->setPosition(row.rawAt ? row.at : designPoint(row.at.x, row.at.y));
    applyScale(*s, row.scale, row.factor);
    if (row.hidden) s->setVisible(false);
    if (row.opacity != 255) s->setOpacity(row.opacity);
    return s;
}

bool onScreen(Vec2 p, float margin) {
    // The edges count as inside: with margin 100, x may run from -100 to 740 and y from -100 to
    // 1236.
    return p.x >= -margin && p.x <= kDesignSize.width + margin && p.y >= -margin && p.y <= kDesignSize.height + margin;
}

}  // namespace kit
