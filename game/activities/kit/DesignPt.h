#pragma once
// A design point in a table that the asset generator reads too, so it needs no engine types.
namespace kit {

struct DesignPt {
    float x;
    float y;
};

}  // namespace kit
