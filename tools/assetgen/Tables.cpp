/*
 * Joins the tables of the separate screens into one image list, keeps the level titles, and turns
 * lists of tools into image rows.
 */
#include "Tables.h"

#include "Draw.h"

namespace assetgen {

namespace {
std::vector<std::string>& titles() {
    static std::vector<std::string> all;
    return all;
}
}  // namespace

void setLevelTitles(std::vector<std::string> t) { titles() = std::move(t); }
const std::vector<std::string>& levelTitles() { return titles(); }

// Built on the first call and unchanged afterwards, so pointers to its rows, such as those wornRow
// returns, stay valid.
const std::vector<ImageRow>& allImages() {
    static const std::vector<ImageRow> rows = [] {
        std::vector<ImageRow> all;
        for (auto table : {shellImages, faceSpaImages, legSpaImages, hennaImages, dressUpImages, garlandImages}) {
            std::vector<ImageRow> part = table();
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }();
    return rows;
}

void appendTools(std::vector<ImageRow>& rows, const std::vector<ToolImage>& tools, const char* group) {
    for (const ToolImage& t : tools)
        rows.push_back({t.file, {}, {}, t.w, t.h, drawTool, t.colour, t.recipe, {}, group, t.tile});
}

}  // namespace assetgen
