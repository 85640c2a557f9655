#pragma once
// What a frame draws to the screen, in a form kept after the frame (no texture held), so that the next
// frame can tell whether it would draw the same picture and the host may then skip the draw and swap.
#include <cstdint>
#include <vector>

#include "render/RenderTypes.h"

namespace engine {

class FramePicture {
public:
    // The frame's commands, in the order the scene gave them; the screen's pixel and design size; the
    // scene drawn; and the backend's count of picture changes (textures made, render targets drawn).
    void take(const std::vector<QuadCommand>& commands, int widthPx, int heightPx, Size design, const void* scene,
              uint64_t pictureChanges);
    // After the frame drew: its own uploads and packs change nothing it shows.
    void setPictureChanges(uint64_t changes) { changes_ = changes; }
    void clear() { words_.clear(), changes_ = ~uint64_t(0); }
    bool operator==(const FramePicture& other) const { return changes_ == other.changes_ && words_ == other.words_; }

private:
    std::vector<uint32_t> words_;
    uint64_t changes_ = ~uint64_t(0);
};

}  // namespace engine
