#include "Tables.h"

namespace assetgen {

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

}  // namespace assetgen
