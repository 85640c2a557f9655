/*
 * Fills the printf patterns of a catalogue row to get its file names, and steps its variants in a
 * ring.
 */
#include "activities/kit/Catalogue.h"

#include "activities/kit/NodeArray.h"

namespace kit {

std::string variantImage(const CatalogueRow& row, int variant) {
    return numbered(row.itemPattern, row.category, variant);
}

std::string buttonImage(const CatalogueRow& row) { return numbered(row.buttonPattern, row.category); }

// With count 5, variant 5 goes to 1; starting image 0 also goes to 1 and is not returned to.
int nextVariant(const CatalogueRow& row, int v) { return v >= row.count ? 1 : v + 1; }

std::vector<std::string> catalogueImages(const std::vector<CatalogueRow>& rows) {
    std::vector<std::string> files;
    for (const CatalogueRow& row : rows) {
        // Starts at 0 to include the starting image.
        for (int v = 0; v <= row.count; ++v) files.push_back(variantImage(row, v));
        if (row.buttonPattern[0] != '\0') files.push_back(buttonImage(row));
    }
    return files;
}

}  // namespace kit
