#pragma once
// What the dress-up family's thumbnails and category buttons show: the worn image row of a category.
#include <string>

#include "Asset.h"

namespace assetgen {

// The worn-image row of category c of a family ("makeup", "garment", "dressup"); null when there is none.
const ImageRow* wornRow(const std::string& family, int category);
// The word shown on a category's button.
std::string categoryName(const std::string& family, int category);

}  // namespace assetgen
