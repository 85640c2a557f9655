/*
 * Builds the three variants that turn one dress-up scene into makeup, jewellery or dress-up, and
 * checks them. Each variant is assembled once, on first use, from category rows and a list of
 * bride layers. Both hold pointers to the global look and colour slots rather than values, so what
 * is chosen in one scene shows in the others. The jewellery and dress-up scenes share six pieces
 * under different category numbers, and the link table translates between them. The validator goes
 * through a finished variant and gathers every problem it finds instead of stopping at the first.
 */
#include "activities/dress_up/DressTables.h"

// GCC 12 takes the list geometry that a half-built table below would unwind for uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "activities/dress_up/DressPositions.h"
#include "activities/kit/NodeArray.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"

using engine::Vec2;
using kit::DesignPt;
using kit::LayoutRow;

namespace dress {

// Category 5 is index 0 of the link table and gives 3; category 8 is index 3 and gives 4.
// Categories outside 5 to 10 give 0, which rows() reads as having no linked piece.
int jewelleryOf(int c) {
    const int i = c - kFirstLinkedCategory;
    return i >= 0 && i < int(std::size(kJewelleryLink)) ? kJewelleryLink[i] : 0;
}

// The inverse of jewelleryOf, found by searching the link table: jewellery 1 stands at index 2 and
// gives 5 + 2 = 7. The table must not repeat a value, or the two functions would stop being
// inverses.
int dressCategoryOf(int j) {
    for (int i = 0; i < int(std::size(kJewelleryLink)); ++i)
        if (kJewelleryLink[i] == j) return kFirstLinkedCategory + i;
    return 0;
}

// A colour of 0.5 gives half a turn, about 3.14 radians. The product is worked out in double and
// narrowed once at the end.
float hueAngle(float colour) { return float(double(colour) * M_PI * 2); }

namespace {

using L = BrideLayer;

// Makes one row per element of counts. The buttons and look lists are read at c - 1 and must be at
// least as long as counts, while the colours and mirrors arrays are read at the category number
// itself, so their element 0 is not used here.
std::vector<CategoryRow> rows(const char* worn, const char* button, const std::vector<int>& counts,
                              const std::vector<DesignPt>& buttons, const std::vector<int*>& look, float* colours,
                              float* mirrors, int (*mirrorOf)(int)) {
    std::vector<CategoryRow> out;
    for (int c = 1; c <= int(counts.size()); ++c) {
        const size_t i = size_t(c - 1);
        // Without a mirrorOf function, or when it returns 0, the row gets a null mirror, so
        // mirrors may itself be null only in those cases.
        const int m = mirrorOf ? mirrorOf(c) : 0;
        out.push_back({.items = {.category = c,
                                 .count = counts[i],
                                 .itemPattern = worn,
                                 .buttonPattern = button,
                                 .button = buttons[i]},
                       .look = look[i],
                       .colour = &colours[c],
                       .mirror = m ? &mirrors[m] : nullptr});
    }
    return out;
}

// The makeup on the bride's face, shown by the makeup and, as it was left, by the jewellery.
std::vector<BrideLayer> makeupLayers() {
    const auto& at = kMakeupLayerAt;
    auto worn = [&](const char* pattern, const int* from, int c) {
        return L{pattern, from, at[c - 1], true, &MakeUpItemColor[c], L::Category, c};
    };
    // The order is the drawing order. The back hair comes first and so lies behind everything, and
    // the eye white and eyeball come before the body image, which is drawn over them. The
    // categories therefore do not appear in number order. garmentLayers relies on the front hair
    // being the tenth and last entry.
    return {
        {"makeup_use_item_7_%d_1.png", &Hair_Count, kMakeupBackHairAt, false, nullptr, L::BackHair},
        {"makeup_EyeWhite.png", nullptr, kMakeupEyeWhiteAt},
        worn("makeup_use_item_2_%d.png", &Eyeball_count, 2),
        {"macup_char_1.png", nullptr, kMakeupBodyAt},
        worn("makeup_use_item_1_%d.png", &Blush_count, 1),
        worn("makeup_use_item_3_%d.png", &EyeBrow_Count, 3),
        worn("makeup_use_item_5_%d.png", &eyeShadow_Count, 5),
        worn("makeup_use_item_4_%d.png", &EyeLash_Count, 4),
        worn("makeup_use_item_6_%d.png", &Lip_Count, 6),
        worn("makeup_use_item_7_%d.png", &Hair_Count, 7),
    };
}

std::vector<BrideLayer> garmentLayers() {
    // The makeup's first nine layers show the face; here they are not categories.
    std::vector<BrideLayer> layers = makeupLayers();
    // Cuts off the front hair, which is added again further down, above jewellery piece 6. A layer
    // added to or removed from makeupLayers changes what this 9 keeps.
    layers.resize(9);
    // Makeup categories are numbered from 1 too, so leaving the role in place would give jewellery
    // categories 1 to 6 a second bride layer each, which validateVariant reports. The layers keep
    // their look slot and tint, so the face still shows the chosen makeup.
    for (BrideLayer& l : layers)
        if (l.role == L::Category) l.role = L::Plain, l.category = 0;
    // files is indexed by the category number itself; its first element only fills index 0.
    auto worn = [](int c) {
        static const char* const files[] = {"",
                                            "Garment_use_item_1_%d.png",
                                            "Garment_use_item_2_%d.png",
                                            "Garment_use_item_3_%d.png",
                                            "Garment_use_item_4_%d.png",
                                            "Garment_use_item_5_%d.png",
                                            "Garment_use_item_6_%d.png"};
        return L{files[c], &Garment_Item[c], kGarmentLayerAt[c - 1], true, &GarmentViewColor[c], L::Category, c};
    };
    // Piece 6 goes under the front hair, and pieces 1 to 5 are drawn over it.
    layers.push_back(worn(6));
    layers.push_back({"makeup_use_item_7_%d.png", &Hair_Count, kMakeupLayerAt[6], true, &MakeUpItemColor[7]});
    for (int c = 1; c <= 5; ++c) layers.push_back(worn(c));
    return layers;
}

std::vector<BrideLayer> dressupLayers() {
    const DesignPt face = kDressFaceAt;
    // Here c only selects the makeup colour; the role stays Plain, so these layers belong to no
    // dress-up category. They all stand at the one face point.
    auto makeup = [&](const char* pattern, const int* from, int c) {
        return L{pattern, from, face, true, &MakeUpItemColor[c]};
    };
    // The slot passed in must be the one the same category writes in dressupVariant. For
    // categories 5 to 10 that means following kJewelleryLink by hand: 5 shows Garment_Item[3], 7
    // shows Garment_Item[1]. If the link table changes, these lines must change with it, or the
    // layer would show a different piece from the one chosen.
    auto worn = [](const char* pattern, const int* from, int c) {
        return L{pattern, from, kDressLayerAt[c - 1], true, &DressUpItemColor[c], L::Category, c};
    };
    return {
        {"Dressup_use_item_4_%d_1.png", &Hair_Count, kDressBackHairAt, false, nullptr, L::BackHair},
        {"Dressup_EyeWhite.png", nullptr, face},
        makeup("Dressup_Eye_Ball_1_%d.png", &Eyeball_count, 2),
        {"Dressup_Body.png", nullptr, kDressBodyAt},
        {"Dressup_Face.png", nullptr, face},
        makeup("Dressup_Blush_1_%d.png", &Blush_count, 1),
        makeup("Dressup_EyeBrow_1_%d.png", &EyeBrow_Count, 3),
        makeup("Dressup_EyeShadow_1_%d.png", &eyeShadow_Count, 5),
        makeup("Dressup_EyeLesh_1_%d.png", &EyeLash_Count, 4),
        makeup("Dressup_Lip_1_%d.png", &Lip_Count, 6),
        worn("Dressup_use_item_10_%d.png", &Garment_Item[6], 10),
        // The hair is a hue sprite like the others but is never tinted.
        {"Dressup_use_item_4_%d.png", &Hair_Count, kDressLayerAt[3], true, nullptr, L::Category, 4},
        worn("Dressup_use_item_3_%d.png", &Shoes_count, 3),
        worn("Dressup_use_item_2_%d.png", &Barslat_Count, 2),
        worn("Dressup_use_item_1_%d.png", &Saree_count, 1),
        worn("Dressup_use_item_5_%d.png", &Garment_Item[3], 5),
        worn("Dressup_use_item_6_%d.png", &Garment_Item[2], 6),
        worn("Dressup_use_item_7_%d.png", &Garment_Item[1], 7),
        worn("Dressup_use_item_8_%d.png", &Garment_Item[4], 8),
        worn("Dressup_use_item_9_%d.png", &Garment_Item[5], 9),
    };
}

}  // namespace

// The lists for counts, buttons and look slots run in category order, so position 0 belongs to
// category 1. Buttons sit two to a page, with category 7 alone on page 3. Category 7, the hair,
// changes the back hair along with its own layer and is the one the colour panel hides for.
const Variant& makeupVariant() {
    static const Variant v{
        .background = "makeup_bg.png",
        .thumbPattern = "makup_panel_%d_%d.png",
        .lockKey = keys::kMakeupItemFormat,
        .categories = rows(
            "makeup_use_item_%d_%d.png", "Botam_makup_item_%d.png", {8, 8, 8, 8, 8, 8, 8},
            {{205, 97}, {445, 97}, {205, 140}, {445, 150}, {205, 125}, {445, 125}, {340, 145}},
            {&Blush_count, &Eyeball_count, &EyeBrow_Count, &EyeLash_Count, &eyeShadow_Count, &Lip_Count, &Hair_Count},
            MakeUpItemColor, nullptr, nullptr),
        .listPanel = {.name = "list_Panel", .file = "makeup_side_panel.png", .at = {1000, 628}, .z = 90},
        .secondPanel =
            {.name = "second_Panel", .file = "Makeup_Penal.png", .at = {320, 0}, .anchor = {0.5f, 0}, .z = 10},
        .listPanelSlidesIn = true,
        .buttonPage = {0, 0, 1, 1, 2, 2, 3},
        .list = {.view = {140, 780},
                 .across = 60,
                 .first = 0,
                 .step = 40,
                 .shown = {15, 10},
                 .hiddenAtStart = {760, 10},
                 .hiddenAway = {800, 10}},
        .backHairCategory = 7,
        .backHairPattern = "makeup_use_item_7_%d_1.png",
        .uncoloured = 7,
        .layers = makeupLayers(),
    };
    return v;
}

// Each colour is mirrored into the dress-up scene through dressCategoryOf, so category 1 also
// writes DressUpItemColor[7]. Lists are horizontal: entry 2 has its left edge at 50 + 180 * 2 =
// 410, and its centre's height comes from rowY, which needs one value per category. The exclusive
// set 1, 2, 4 names the same pieces as 7, 6, 8 in the dress-up scene.
const Variant& garmentVariant() {
    static const Variant v{
        .background = "makeup_bg.png",
        .thumbPattern = "Garment_View_panel_%d_%d.png",
        .lockKey = keys::kGarmentItemFormat,
        .categories = rows("Garment_use_item_%d_%d.png", "Botam_Garment_item_%d.png", {8, 8, 8, 10, 8, 8},
                           {{596, 1037}, {594, 892}, {593, 760}, {594, 630}, {594, 490}, {596, 355}},
                           {&Garment_Item[1], &Garment_Item[2], &Garment_Item[3], &Garment_Item[4], &Garment_Item[5],
                            &Garment_Item[6]},
                           GarmentViewColor, DressUpItemColor, &dressCategoryOf),
        .listPanel = {.name = "list_Panel", .file = "Garment_View_Sub_Penal.png", .at = {330, 68}, .z = 90},
        .secondPanel = {.name = "second_Panel", .file = "Garment_View_Penal.png", .at = {600, 710}, .z = 10},
        .list = {.horizontal = true,
                 .view = {640, 330},
                 .first = 50,
                 .step = 180,
                 .rowY = {130, 130, 100, 110, 110, 85},
                 .shown = {0, 30},
                 .hiddenAtStart = {0, -500},
                 .hiddenAway = {0, -500}},
        .exclusive = {1, 2, 4},
        .layers = garmentLayers(),
    };
    return v;
}

// Categories 5 to 10 write the jewellery scene's own look slots and mirror their colours back into
// it: category 5 uses Garment_Item[3] and GarmentViewColor[3]. Their entry counts have to agree
// with the linked jewellery rows, which is why category 8 has 10 entries, like jewellery category
// 4. Category 4 shares Hair_Count with makeup category 7, and both have 8 entries.
const Variant& dressupVariant() {
    static const Variant v{
        .background = "Dressup_bg.png",
        .thumbPattern = "Dressup_View_panel_%d_%d.png",
        .lockKey = keys::kDressupItemFormat,
        .categories = rows("Dressup_use_item_%d_%d.png", "Botam_dressup_item_%d.png", {8, 8, 8, 8, 8, 8, 8, 10, 8, 8},
                           {{583, 1035},
                            {584, 940},
                            {583, 847},
                            {585, 747},
                            {586, 653},
                            {587, 554},
                            {582, 463},
                            {586, 369},
                            {592, 275},
                            {584, 185}},
                           {&Saree_count, &Barslat_Count, &Shoes_count, &Hair_Count, &Garment_Item[jewelleryOf(5)],
                            &Garment_Item[jewelleryOf(6)], &Garment_Item[jewelleryOf(7)], &Garment_Item[jewelleryOf(8)],
                            &Garment_Item[jewelleryOf(9)], &Garment_Item[jewelleryOf(10)]},
                           DressUpItemColor, GarmentViewColor, &jewelleryOf),
        .listPanel = {.name = "list_Panel", .file = "Dressup_View_Sub_Penal.png", .at = {478, 610}, .z = 90},
        .secondPanel = {.name = "second_Panel", .file = "Dressup_View_Penal.png", .at = {586, 610}, .z = 100},
        .buttonZ = 100,
        .list = {.view = {130, 680},
                 .across = 75,
                 .first = 50,
                 .step = 20,
                 .shown = {0, 0},
                 .hiddenAtStart = {1000, 50},
                 .hiddenAway = {900, 0}},
        .exclusive = {6, 7, 8},
        .backHairCategory = 4,
        .backHairPattern = "Dressup_use_item_4_%d_1.png",
        .uncoloured = 4,
        .layers = dressupLayers(),
    };
    return v;
}

namespace {

// The largest entry any dress-up category writes into `slot`, so that every image a layer can show is checked.
int largestValueOf(const int* slot) {
    // Slots are compared by address across all three variants, because a layer may show a choice
    // made in another scene: the jewellery scene draws the hair but has no category that writes
    // it. A slot no category writes gives 0.
    int most = 0;
    for (const Variant* v : {&makeupVariant(), &garmentVariant(), &dressupVariant()})
        for (const CategoryRow& row : v->categories)
            if (row.look == slot) most = std::max(most, row.items.count);
    return most;
}

}  // namespace

// An empty result means the tables passed. Limits, slots and layers are checked row by row first,
// then the images, then the settings that refer to categories by number.
std::vector<std::string> validateVariant(const Variant& v, const std::string& who,
                                         const std::function<bool(const std::string&)>& hasAsset) {
    std::vector<std::string> problems;
    std::set<std::string> named;  // a file a layer and a list both show is reported once
    auto need = [&](const std::string& file) {
        // insert runs only for a file that is absent, and its second value is false when the name
        // was already reported.
        if (!hasAsset(file) && named.insert(file).second)
            problems.push_back(who + ": " + file + " is not in the asset set");
    };
    if (v.count() < 1 || v.count() > kMaxCategories) problems.push_back(who + ": category count out of range");
    std::vector<kit::CatalogueRow> items;
    std::set<const int*> slots;
    for (const CategoryRow& row : v.categories) {
        const int c = row.items.category;
        items.push_back(row.items);
        // Entry 0 takes one of the kMaxEntries places, so 10 items pass and 11 are reported.
        if (row.items.count < 1 || row.items.count >= kMaxEntries)
            problems.push_back(who + ": category " + std::to_string(c) + " has too many or no entries");
        for (int j = 1; j <= row.items.count; ++j) need(kit::numbered(v.thumbPattern, c, j));
        if (!kit::onScreen({row.items.button.x, row.items.button.y}))
            problems.push_back(who + ": button " + std::to_string(c) + " stands off screen");
        // Two categories of one scene writing the same slot would overwrite each other's choice.
        // The set is local to this call, so sharing between scenes is not reported.
        if (!slots.insert(row.look).second)
            problems.push_back(who + ": category " + std::to_string(c) + " shares its look-state slot");
        int layers = 0;
        // Each match adds 1, so both a category with no layer and one with several are reported.
        for (const BrideLayer& l : v.layers) layers += l.role == BrideLayer::Category && l.category == c;
        if (layers != 1) problems.push_back(who + ": category " + std::to_string(c) + " has not one bride layer");
    }
    for (const std::string& file : kit::catalogueImages(items)) need(file);
    for (const BrideLayer& l : v.layers) {
        if (!l.from) {
            need(l.pattern);
            continue;
        }
        // Starts at 0 because a slot holds 0 when the piece is taken off, and the layer then needs
        // that image too: a slot with 8 entries calls for nine files.
        for (int j = 0; j <= largestValueOf(l.from); ++j) need(kit::numbered(l.pattern, j));
    }
    for (const char* file : {v.background, v.listPanel.file, v.secondPanel.file}) need(file);
    // 0 passes, since it means that no category has that part.
    if (v.backHairCategory > v.count() || v.uncoloured > v.count())
        problems.push_back(who + ": the back-hair or uncoloured category is not a category");
    // An empty list is valid and means the buttons are not paged; otherwise the player looks up a
    // page for every category at c - 1.
    if (!v.buttonPage.empty() && int(v.buttonPage.size()) != v.count())
        problems.push_back(who + ": not one page per button");
    if (v.list.horizontal && int(v.list.rowY.size()) != v.count())
        problems.push_back(who + ": not one row height per category");
    for (int c : v.exclusive)
        if (c < 1 || c > v.count()) problems.push_back(who + ": exclusive category " + std::to_string(c) + " unknown");
    return problems;
}

}  // namespace dress
