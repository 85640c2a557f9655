/*
 * Plays one music track and a set of effects from sounds that are decoded once per file and then
 * kept. A request goes through bufferFor, which returns the known entry or has the page decode the
 * file; the result comes back through bride_sound_decoded to decoded(), which makes the buffer and
 * starts the music or effects that waited for it. Until start() has opened a context, decoded
 * samples are only stored and no source is made.
 */
#include "web/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <cmath>
#include <cstdlib>

#include "platform/Log.h"
#include "scene/Director.h"

namespace web {

namespace {

constexpr ALenum kMonoFloat32 = 0x10010, kStereoFloat32 = 0x10011;  // AL_EXT_float32
// An effect whose sound was still decoding starts late only within this time; later it is dropped.
constexpr double kLateStartMillis = 400;
// Low bits of a token that hold the index into tokens_; the bits above hold the player's
// generation. The third file of generation 1 gets (1 << 20) | 2 = 1048578.
constexpr int kTokenBits = 20;

// The player that decoded sounds are handed to: the one constructed last, or null once that one is
// gone.
OpenAlAudio* live = nullptr;
int generations = 0;

// Decodes a file of the page's file system with Web Audio and hands the samples back through
// bride_sound_decoded (frames 0 when the file cannot be decoded).
// clang-format off
EM_JS(void, decodeSoundFile, (const char* pathText, int token), {
    const path = UTF8ToString(pathText);
    const fail = () => _bride_sound_decoded(token, 0, 0, 0, 0);
    let bytes;
    try { bytes = FS.readFile(path); } catch (e) { fail(); return; }
    const decoder = new OfflineAudioContext(2, 1, 44100);
    decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)).then(buffer => {
        const channels = Math.min(2, buffer.numberOfChannels), frames = buffer.length;
        const out = _malloc(frames * channels * 4);
        for (let c = 0; c < channels; ++c) {
            const data = buffer.getChannelData(c);
            // Web Audio gives one array per channel, OpenAL wants them interleaved: in stereo,
            // frame 3 of channel 1 lands at 3 * 2 + 1 = 7. The shift turns the byte address into a
            // float index.
            for (let i = 0; i < frames; ++i) HEAPF32[(out >> 2) + i * channels + c] = data[i];
        }
        _bride_sound_decoded(token, out, frames, channels, buffer.sampleRate);
    }, fail);
});
// clang-format on

}  // namespace

OpenAlAudio::OpenAlAudio() : generation_(++generations) { live = this; }

OpenAlAudio::~OpenAlAudio() {
    // A newer player may already have taken over, and must then stay registered.
    if (live == this) live = nullptr;
    if (!context_) return;
    // Sources go before buffers, as OpenAL refuses to delete a buffer that a source still uses.
    stopAllEffects();
    stopBackgroundMusic();
    for (auto& [file, sound] : sounds_)
        if (sound.buffer) alDeleteBuffers(1, &sound.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Does nothing once a context is open. After a failure context_ stays null, so a later call tries
// again.
void OpenAlAudio::start() {
    if (context_) return;
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context) {
        engine::log("audio: the browser gives no audio device; the game plays silent");
        if (device) alcCloseDevice(device);
        return;
    }
    // Buffer and source calls act on the current context, so this comes before any makeBuffer.
    alcMakeContextCurrent(context);
    device_ = device;
    context_ = context;
    // Sounds decoded before the tap get their buffers now.
    for (auto& [file, sound] : sounds_) {
        if (sound.samples.empty()) continue;
        makeBuffer(sound, sound.samples.data(), sound.samples.size(), sound.channels, sound.rate);
        sound.samples = {};
    }
    // Music asked for earlier may not even be decoding yet, since startMusicIfReady returns early
    // without a context; this call then begins it.
    startMusicIfReady();
}

// The returned pointer stays valid as more sounds are added: map entries do not move, and none is
// erased while the player lives.
OpenAlAudio::Sound* OpenAlAudio::bufferFor(const std::string& file) {
    if (auto it = sounds_.find(file); it != sounds_.end()) return &it->second;
    engine::Files& files = engine::Director::get().files();
    const auto path = files.find(file);
    if (!path) {
        files.reportBadAsset(file, "no such sound");
        return nullptr;
    }
    // The entry is made before decoding ends, so a second request finds it and does not decode
    // again, even after a failure.
    Sound& sound = sounds_[file];
    const int token = (generation_ << kTokenBits) | int(tokens_.size());
    // Must precede the decode call: an unreadable file reports back from inside it, and decoded()
    // looks the token up here.
    tokens_.push_back(file);
    decodeSoundFile(path->c_str(), token);
    return &sound;
}

void OpenAlAudio::decoded(int token, const float* samples, int frames, int channels, int rate) {
    const size_t index = size_t(token & ((1 << kTokenBits) - 1));
    // Drops a result that was requested by an earlier player, whose indexes mean nothing in this
    // one's tokens_.
    if ((token >> kTokenBits) != generation_ || index >= tokens_.size()) return;
    const std::string file = tokens_[index];
    Sound& sound = sounds_[file];
    if (frames <= 0 || channels < 1 || channels > 2) {
        sound.failed = true;
        engine::Director::get().files().reportBadAsset(file, "the browser cannot decode it");
        return;
    }
    const size_t count = size_t(frames) * size_t(channels);
    if (!context_) {
        // A copy, because bride_sound_decoded frees the samples on return. No effect can be
        // waiting here, as playEffect queues only with a context open.
        sound.samples.assign(samples, samples + count);
        sound.channels = channels;
        sound.rate = rate;
        return;
    }
    makeBuffer(sound, samples, count, channels, rate);
    if (file == music_) startMusicIfReady();
    // Each effect waiting for this file leaves the list, started or not: asked at 1000 ms, it
    // plays if decoded at 1350 but is dropped at 1500.
    const double now = emscripten_get_now();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->file != file) {
            ++it;
            continue;
        }
        if (now - it->askedAt <= kLateStartMillis)
            startEffect(it->id, sound.buffer, it->loop, it->pitch, it->pan, it->gain);
        it = waiting_.erase(it);
    }
}

// `count` is in floats over all channels, while OpenAL takes bytes: 100 stereo frames are 200
// floats, 800 bytes.
void OpenAlAudio::makeBuffer(Sound& sound, const float* samples, size_t count, int channels, int rate) {
    alGenBuffers(1, &sound.buffer);
    alBufferData(sound.buffer, channels == 2 ? kStereoFloat32 : kMonoFloat32, samples, ALsizei(count * sizeof(float)),
                 rate);
}

// Called whenever one of the conditions may have become true (context open, track chosen, buffer
// made); the call that finds them all met starts the track.
void OpenAlAudio::startMusicIfReady() {
    if (!context_ || music_.empty() || musicPlaying_) return;
    Sound* sound = bufferFor(music_);
    if (!sound || !sound->buffer) return;
    if (!musicSource_) alGenSources(1, &musicSource_);
    alSourcei(musicSource_, AL_BUFFER, ALint(sound->buffer));
    alSourcei(musicSource_, AL_LOOPING, musicLoop_ ? AL_TRUE : AL_FALSE);
    alSourcef(musicSource_, AL_GAIN, musicVolume_);
    alSourcePlay(musicSource_);
    musicPlaying_ = true;
}

void OpenAlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (file == music_ && musicPlaying_) return;
    stopBackgroundMusic();
    music_ = file;
    musicLoop_ = loop;
    startMusicIfReady();
}

void OpenAlAudio::stopBackgroundMusic() {
    if (musicSource_) {
        alSourceStop(musicSource_);
        alDeleteSources(1, &musicSource_);
        musicSource_ = 0;
    }
    musicPlaying_ = false;
    // With the name cleared, a decode that ends later no longer matches and starts nothing.
    music_.clear();
}

void OpenAlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    if (musicSource_) alSourcef(musicSource_, AL_GAIN, volume);
}

unsigned OpenAlAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Looked up before the context check, so an effect asked for too early still gets its file
    // decoded for next time.
    Sound* sound = bufferFor(file);
    if (!context_ || !sound || sound->failed) return 0;
    reapFinished();
    // The id is the same while waiting and while playing, so stopEffect works in both states. Ids
    // count from 1; 0 means nothing was played.
    const unsigned id = nextId_++;
    if (sound->buffer)
        startEffect(id, sound->buffer, loop, pitch, pan, gain);
    else
        waiting_.push_back({id, file, loop, pitch, pan, gain, emscripten_get_now()});
    return id;
}

void OpenAlAudio::startEffect(unsigned id, unsigned buffer, bool loop, float pitch, float pan, float gain) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (!source) return;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, pitch > 0 ? pitch : 1.0f);
    alSourcef(source, AL_GAIN, gain * effectsVolume_);
    // Pan as a position on the unit circle in front of the listener: -1 left, 0 centre, 1 right.
    const float x = std::fmax(-1.0f, std::fmin(1.0f, pan));
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Every pan lies at distance 1, so panning does not change loudness by distance: 0.6 gives
    // (0.6, 0, -0.8). The clamp above keeps the root's argument from going negative.
    alSource3f(source, AL_POSITION, x, 0, -std::sqrt(1 - x * x));
    alSourcePlay(source);
    effects_[id] = {source, gain};
}

// Frees the sources of effects that have played out. Run from playEffect, so finished ones are
// held until the next effect is asked for.
void OpenAlAudio::reapFinished() {
    for (auto it = effects_.begin(); it != effects_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alDeleteSources(1, &it->second.source);
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlAudio::stopEffect(unsigned id) {
    std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    effects_.erase(it);
}

void OpenAlAudio::stopAllEffects() {
    waiting_.clear();
    for (auto& [id, effect] : effects_) {
        alSourceStop(effect.source);
        alDeleteSources(1, &effect.source);
    }
    effects_.clear();
}

void OpenAlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    // Scaled from the effect's own gain, not the current one, so changes do not pile up: gain 0.5
    // gives 0.2 at volume 0.4 and 0.5 again at volume 1.
    for (auto& [id, effect] : effects_) alSourcef(effect.source, AL_GAIN, effect.gain * volume);
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void bride_sound_decoded(int token, float* samples, int frames, int channels,
                                                         int rate) {
    if (web::live) web::live->decoded(token, samples, frames, channels, rate);
    // The script allocated the samples and leaves them to this function, so they are freed even
    // when no player is left; on failure the pointer is null, which free accepts.
    std::free(samples);
}
