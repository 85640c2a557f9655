/*
 * Turns table rows into flat job lists, one job for each combination of a row's range values, with
 * the file name already filled in.
 */
#include "Asset.h"

namespace assetgen {

std::string fillPattern(const std::string& pattern, int i, int j) {
    std::string out;
    int used = 0;
    for (size_t k = 0; k < pattern.size(); ++k) {
        // The first %d takes i and later ones take j; other percent signs are copied as they are.
        if (pattern.compare(k, 2, "%d") == 0) {
            out += std::to_string(used++ == 0 ? i : j);
            ++k;
        } else {
            out += pattern[k];
        }
    }
    return out;
}

std::vector<Job> expandImages(const std::vector<ImageRow>& rows) {
    std::vector<Job> jobs;
    for (const ImageRow& row : rows) {
        // An empty range still runs once with 0, so a row without %d gives one job.
        Range a = row.a.empty() ? Range{0, 0} : row.a;
        Range b = row.b.empty() ? Range{0, 0} : row.b;
        // Jobs keep pointers into rows, so the caller's vector must outlive them unchanged.
        for (int i = a.from; i <= a.to; ++i)
            for (int j = b.from; j <= b.to; ++j) jobs.push_back(Job{&row, fillPattern(row.pattern, i, j), i, j});
    }
    return jobs;
}

std::vector<SoundJob> expandSounds(const std::vector<SoundRow>& rows) {
    std::vector<SoundJob> jobs;
    for (const SoundRow& row : rows) {
        Range a = row.a.empty() ? Range{0, 0} : row.a;
        for (int i = a.from; i <= a.to; ++i) jobs.push_back(SoundJob{&row, fillPattern(row.pattern, i, 0), i});
    }
    return jobs;
}

}  // namespace assetgen
