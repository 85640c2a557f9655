#pragma once
// The tables that make one dress-up scene the makeup, the jewellery or the dress-up: categories of numbered
// items, where their buttons and lists stand, how the lists are laid out, which look-state slot and colour
// each category writes, and the bride's layers in drawing order.
#include <functional>
#include <string>
#include <vector>

#include "activities/kit/Catalogue.h"
#include "activities/kit/DesignPt.h"
#include "activities/kit/Layout.h"
#include "core/Math.h"

namespace dress {

inline constexpr int kMaxCategories = 10;
inline constexpr int kMaxEntries = 11;  // entry 0 (take off) and up to ten items

// Dress-up categories 5..10 are these jewellery categories: both scenes show and change the same piece.
inline constexpr int kFirstLinkedCategory = 5;
inline constexpr int kJewelleryLink[] = {3, 2, 1, 4, 5, 6};
// The jewellery category shown by dress-up category c (0 when c is not a jewellery piece).
int jewelleryOf(int dressCategory);
// The dress-up category that shows jewellery category j.
int dressCategoryOf(int jewelleryCategory);

// How a category's entries are laid out inside its list (raw units).
struct ListGeometry {
    bool horizontal = false;
    engine::Size view{};
    // Stacked (vertical): every centre at x = `across`; entry 0's bottom at `first`, then `step` between entries.
    // Row (horizontal): entry j's left edge at `first` + `step`·j; its centre's y is rowY[c - 1].
    float across = 0;
    float first = 0;
    float step = 0;
    std::vector<float> rowY{};
    engine::Vec2 shown{};
    engine::Vec2 hiddenAtStart{};
    engine::Vec2 hiddenAway{};  // where a list goes when its category is switched away
};

// What a category's button and the categories' look state and colours are tied to.
struct CategoryRow {
    kit::CatalogueRow items;  // worn images (c, j) and the button
    int* look;                // the look-state slot the chosen entry is written to
    float* colour;            // the category's own colour slot
    float* mirror = nullptr;  // the slot of the same piece in the other jewellery scene
};

// One layer of the bride, drawn in table order.
struct BrideLayer {
    enum Role { Plain, BackHair, Category };
    const char* pattern;        // the image; %d is filled from `from`
    const int* from = nullptr;  // null for a fixed image
    kit::DesignPt at{};
    bool hue = false;             // a hue sprite at the design scale (else a plain fitted sprite)
    const float* tint = nullptr;  // the colour a hue sprite starts with (null: untinted)
    Role role = Plain;
    int category = 0;  // Role::Category: this layer is body_Layers[category]
};

struct Variant {
    const char* background;
    const char* thumbPattern;  // thumbnail (c, j)
    const char* lockKey;       // settings key (c, j + 1): true once unlocked
    std::vector<CategoryRow> categories;
    kit::LayoutRow listPanel;
    kit::LayoutRow secondPanel;
    bool listPanelSlidesIn = false;
    int buttonZ = 10;
    std::vector<int> buttonPage{};  // the page each button sits on; empty when the buttons sit in the scene
    ListGeometry list;
    std::vector<int> exclusive{};  // putting one on takes the others off
    int backHairCategory = 0;      // 0: the back hair is shown but never changed
    const char* backHairPattern = "";
    int uncoloured = 0;  // the category the colour panel hides for (0: none)
    std::vector<BrideLayer> layers{};

    int count() const { return int(categories.size()); }
    const CategoryRow& category(int c) const { return categories[size_t(c - 1)]; }
};

// The hue angle (radians) of a colour value, a fraction of a full turn.
float hueAngle(float colour);

const Variant& makeupVariant();
const Variant& garmentVariant();
const Variant& dressupVariant();

// Problems of a variant's tables against the asset set and the family's limits; `who` names the scene.
std::vector<std::string> validateVariant(const Variant& v, const std::string& who,
                                         const std::function<bool(const std::string&)>& hasAsset);

}  // namespace dress
