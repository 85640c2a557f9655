#pragma once
// Music and effects in the browser build through emscripten's OpenAL (on Web Audio). The page decodes
// the MP3 files; browsers let sound start only after a gesture, so nothing is heard until start().
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace web {

class OpenAlAudio : public engine::Audio {
public:
    // Sound files are looked up and reported through the director's files.
    OpenAlAudio();
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // Opens the device on the player's first tap or key; the music asked for until then starts now.
    // Effects asked for before it are not heard (they belonged to a moment that has passed).
    void start();
    bool started() const { return context_ != nullptr; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& file) override { bufferFor(file); }

    // The page finished decoding a file (called from its script): `samples` are float, interleaved.
    void decoded(int token, const float* samples, int frames, int channels, int rate);

private:
    struct Sound {
        unsigned buffer = 0;  // 0 while decoding or when the file cannot be decoded
        bool failed = false;
        // Decoded before the device was open: kept until start() can make the buffer.
        std::vector<float> samples;
        int channels = 0, rate = 0;
    };
    struct Effect {
        unsigned source;
        float gain;
    };
    struct Waiting {  // an effect asked for while its sound was decoding
        unsigned id;
        std::string file;
        bool loop;
        float pitch, pan, gain;
        double askedAt;
    };
    // The sound of a file, its decoding started on first use; null when it cannot be found.
    Sound* bufferFor(const std::string& file);
    void makeBuffer(Sound& sound, const float* samples, size_t count, int channels, int rate);
    void startMusicIfReady();
    void startEffect(unsigned id, unsigned buffer, bool loop, float pitch, float pan, float gain);
    void reapFinished();

    int generation_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::map<std::string, Sound> sounds_;
    std::vector<std::string> tokens_;  // file of each decoding request, by token
    std::map<unsigned, Effect> effects_;
    std::vector<Waiting> waiting_;
    unsigned nextId_ = 1;
    std::string music_;
    bool musicLoop_ = false;
    unsigned musicSource_ = 0;
    bool musicPlaying_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace web
