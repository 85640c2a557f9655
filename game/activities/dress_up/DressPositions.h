#pragma once
// Where the dress-up family's layers stand on the bride; the placeholder art is drawn around the same points
// (the asset generator reads this file).
#include "activities/kit/DesignPt.h"

namespace dress {

inline constexpr int kMakeupCategories = 7;
inline constexpr int kGarmentCategories = 6;
inline constexpr int kDressCategories = 10;

// The makeup scene: the worn layer of category c is kMakeupLayerAt[c - 1].
inline constexpr kit::DesignPt kMakeupLayerAt[kMakeupCategories] = {{320, 637}, {318, 767}, {318, 792}, {318, 790},
                                                                    {318, 792}, {318, 612}, {308, 599}};
inline constexpr kit::DesignPt kMakeupBackHairAt{312, 615};
inline constexpr kit::DesignPt kMakeupEyeWhiteAt{318, 767};
inline constexpr kit::DesignPt kMakeupBodyAt{320, 567};

// The jewellery scene wears the makeup layers above, then its own.
inline constexpr kit::DesignPt kGarmentLayerAt[kGarmentCategories] = {{317, 313}, {318, 321}, {325, 318},
                                                                      {320, 600}, {415, 746}, {322, 857}};

// The dress-up scene: a smaller face at kDressFaceAt carries the makeup again.
inline constexpr kit::DesignPt kDressLayerAt[kDressCategories] = {{323, 566}, {245, 700}, {228, 116}, {254, 904},
                                                                  {254, 904}, {254, 904}, {249, 904}, {254, 904},
                                                                  {254, 904}, {254, 904}};
inline constexpr kit::DesignPt kDressBackHairAt{322, 571};
inline constexpr kit::DesignPt kDressFaceAt{253, 905};
inline constexpr kit::DesignPt kDressBodyAt{320, 567};

}  // namespace dress
