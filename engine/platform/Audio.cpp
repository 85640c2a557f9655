/*
 * Turns audio calls into data that can be read back: a music call overwrites the current track,
 * while effects pile up until they are taken.
 */
#include "platform/Audio.h"

#include <utility>

namespace engine {

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicLoop_ = loop;
}

void RecordingAudio::stopBackgroundMusic() {
    music_.clear();
    musicLoop_ = false;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    effects_.push_back(Effect{file, loop, pitch, pan, gain});
    // Ids count up from 1 and go on after takeEffects(), which empties only the list.
    return nextId_++;
}

void RecordingAudio::stopEffect(unsigned id) { (void)id; }

void RecordingAudio::stopAllEffects() { ++stopAllCount_; }

std::vector<RecordingAudio::Effect> RecordingAudio::takeEffects() {
    std::vector<Effect> taken;
    taken.swap(effects_);
    return taken;
}

}  // namespace engine
