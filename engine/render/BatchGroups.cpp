#include "render/BatchGroups.h"

#include "render/Texture.h"

namespace engine {

namespace {

// Images packed on one atlas page are one GPU texture.
bool sameTexture(const TexturePtr& a, const TexturePtr& b) {
    return a == b || (a && b && a->handle() != 0 && a->handle() == b->handle());
}

}  // namespace

bool sameBatch(const QuadCommand& a, const QuadCommand& b) {
    return sameTexture(a.texture, b.texture) && a.blend == b.blend && a.program == b.program;
}

void joinBatchGroups(const std::vector<QuadCommand>& cmds, size_t lookBack, std::vector<BatchGroup>& groups,
                     std::vector<uint32_t>* groupOf) {
    groups.clear();
    if (groupOf) groupOf->resize(cmds.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        const QuadCommand& c = cmds[i];
        const QuadBounds box = QuadBounds::of(c);
        // Walk back over the groups drawn since one it could join; the first it overlaps stops it.
        size_t target = groups.size();
        for (size_t g = groups.size(); g-- > 0 && groups.size() - g <= lookBack;) {
            if (sameBatch(cmds[groups[g].first], c)) {
                target = g;
                break;
            }
            if (groups[g].box.overlaps(box)) break;
        }
        if (target == groups.size())
            groups.push_back({i, box});
        else
            groups[target].box.add(box);
        if (groupOf) (*groupOf)[i] = uint32_t(target);
    }
}

}  // namespace engine
