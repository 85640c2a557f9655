#pragma once
// Categories of numbered variants: an ornament of the hair garland, a category of the dress-up lists.
// A category k has variants 1..count, shown as pattern(k, v); variant 0 is the starting image.
#include <string>
#include <vector>

#include "activities/kit/DesignPt.h"

namespace kit {

struct CatalogueRow {
    int category;
    int count;                       // variants 1..count
    const char* itemPattern;         // "Gajra_Item_%d_%d.png": category, variant
    const char* buttonPattern = "";  // "Gajra_Btn_%d.png": category
    DesignPt button{};
};

// The image of variant v of the row's category.
std::string variantImage(const CatalogueRow& row, int variant);
// The button image of the row's category.
std::string buttonImage(const CatalogueRow& row);
// The variant after v, wrapping from the last back to 1.
int nextVariant(const CatalogueRow& row, int v);
// Every image a catalogue names (starting images, variants, buttons), for the asset checks.
std::vector<std::string> catalogueImages(const std::vector<CatalogueRow>& rows);

}  // namespace kit
