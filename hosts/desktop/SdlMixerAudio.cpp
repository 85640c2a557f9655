/*
 * Plays music and sound effects through SDL_mixer, and turns every call into a no-op when the
 * device could not be opened. Asset names are resolved to paths by the Director's files; effects
 * are decoded once into chunks_ and kept until destruction, while only one music track is loaded
 * at a time. Each playing effect holds a mixer channel, and channelOwner_ and channelGain_,
 * indexed by channel, let later calls find it by id and rescale its volume.
 */
#include "desktop/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "scene/Director.h"

namespace desktop {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannelsOut = 2;
constexpr int kChunkBytes = 1024;
constexpr int kMixChannels = 32;
constexpr int kPanFull = 254;  // Mix_SetPanning's range per side is 0..255

int mixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlMixerAudio::SdlMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("audio: no audio device (%s); playing silently", SDL_GetError());
        return;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) engine::log("audio: no MP3 decoder (%s)", Mix_GetError());
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kChannelsOut, kChunkBytes) != 0) {
        engine::log("audio: cannot open the audio device (%s); playing silently", Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kMixChannels);
    // Both vectors are sized only once the device is open, so their indices match the mixer's
    // channels; owner 0 marks a channel without an effect, which is why ids start at 1.
    channelOwner_.assign(kMixChannels, 0);
    channelGain_.assign(kMixChannels, 1.0f);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        // Playback stops before the chunks and music are freed, because the mixer reads from their
        // buffers while they play.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (open_) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudio::pathOf(const std::string& file) {
    auto& files = engine::Director::get().files();
    if (auto p = files.find(file)) return *p;
    files.reportBadAsset(file, "sound not found");
    return "";
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& file) {
    if (!open_) return nullptr;
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (const std::string path = pathOf(file); !path.empty()) {
        c = Mix_LoadWAV(path.c_str());
        if (!c)
            engine::Director::get().files().reportBadAsset(file, std::string("sound not decoded: ") + Mix_GetError());
    }
    // A failure is stored as null too, so a missing or undecodable file is searched for and
    // reported only on its first use.
    chunks_[file] = c;
    return c;
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    // The old track goes first, even if the new file then fails to load: the result is silence,
    // with music_ null.
    stopBackgroundMusic();
    const std::string path = pathOf(file);
    if (path.empty()) return;
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        engine::Director::get().files().reportBadAsset(file, std::string("music not decoded: ") + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    // SDL_mixer 2 plays once for 0 or 1 loops; -1 is forever.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudio::stopBackgroundMusic() {
    if (!open_ || !music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
    // The volume is kept even without a device, so the getter still returns what was set.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    (void)pitch;  // SDL_mixer has no pitch control; the game always asks for 1.0
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    // Channel -1 asks for any free one, and the call fails when all are busy; the effect is then
    // dropped and 0 returned, which stopEffect() ignores. Unlike for music, 0 loops means play
    // once.
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= int(channelOwner_.size())) return 0;
    // The gain is remembered so that setEffectsVolume() can recompute this channel's volume later.
    // With effects at 0.5 and a gain of 0.5, the channel gets 0.25 * 128 = 32.
    channelGain_[size_t(channel)] = gain;
    Mix_Volume(channel, mixVolume(effectsVolume_ * gain));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // The two sides always add up to 254, an even number, so the centre splits equally: pan 0
    // gives 127 and 127, pan 1 gives left 0 and right 254.
    const int right = int(std::lround((p + 1) / 2 * kPanFull));
    Mix_SetPanning(channel, Uint8(kPanFull - right), Uint8(right));
    const unsigned id = nextId_++;
    channelOwner_[size_t(channel)] = id;
    return id;
}

void SdlMixerAudio::stopEffect(unsigned id) {
    if (!open_ || id == 0) return;
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        if (channelOwner_[ch] != id) continue;
        // The channel may since have been reused by another effect: only stop our own.
        if (Mix_Playing(int(ch))) Mix_HaltChannel(int(ch));
        channelOwner_[ch] = 0;
    }
}

void SdlMixerAudio::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (size_t ch = 0; ch < channelGain_.size(); ++ch)
        Mix_Volume(int(ch), mixVolume(effectsVolume_ * channelGain_[ch]));
}

void SdlMixerAudio::pauseAll() {
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixerAudio::resumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace desktop
