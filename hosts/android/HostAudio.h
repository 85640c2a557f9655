#pragma once
// The game's sound through the host activity's audio methods: the phone plays the files, the game only
// names them. A host without the methods is skipped call by call, so it runs silent.
#include "bridge/HostActivity.h"
#include "platform/Audio.h"

namespace android {

class HostAudio : public engine::Audio {
public:
    // `host` outlives the audio (the library's one host).
    explicit HostAudio(HostActivity* host) : host_(host) {}

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void pauseAll() override;
    void resumeAll() override;

private:
    HostResult call(const char* method, const char* signature, const HostArgs& args = {});
    // The name to hand over: relative to the asset root; "" (and reported) when the game has no such file.
    std::string assetName(const std::string& file);

    HostActivity* host_;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace android
