#pragma once
// Real sound through SDL_mixer: looped background music with a volume, effects with volume and pan.
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

class SdlMixerAudio : public engine::Audio {
public:
    // Opens the audio device; when it cannot, every call is a silent no-op (one log line).
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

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
    void preloadEffect(const std::string& file) override { chunk(file); }

private:
    // The loaded effect, or null (missing or undecodable files are reported once each).
    Mix_Chunk* chunk(const std::string& file);
    // The asset's full path, or "" after reporting it missing.
    std::string pathOf(const std::string& file);

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;  // null entries: files that failed
    std::vector<unsigned> channelOwner_;        // effect id playing on each channel (0: none)
    std::vector<float> channelGain_;
    unsigned nextId_ = 1;
};

}  // namespace desktop
