/*
 * Defines the audio interface and two implementations that make no sound. One keeps what it was
 * asked to play so that it can be inspected, the other keeps only the volumes. Both store a volume
 * exactly as given and start at 1, so a caller can read back what it set. Music is a single track
 * with no id, whereas effects are started by name and stopped by the id that playEffect()
 * returned.
 */
#pragma once
// Background music and sound effects. Silence is a volume of 0, never a stop.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;
    // Returns an effect id (0 when the sound was skipped).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
    // Pausing, resuming and preloading are optional: an implementation that has no use for them
    // inherits these empty bodies.
    virtual void pauseAll() {}
    virtual void resumeAll() {}
    virtual void preloadEffect(const std::string& file) { (void)file; }
};

// Records every call (tests and the driver); plays nothing.
class RecordingAudio : public Audio {
public:
    // One playEffect() call with its arguments. The id is not part of it, and stopping an effect
    // does not take its entry away.
    struct Effect {
        std::string file;
        bool loop;
        float pitch, pan, gain;
    };
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = volume; }
    float backgroundMusicVolume() const override { return musicVolume_; }
    // The default arguments belong to the base declaration, so a call through this type has to
    // spell out all five.
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    float effectsVolume() const override { return effectsVolume_; }

    // The music file playing ("" when none).
    const std::string& music() const { return music_; }
    // Set by the latest playBackgroundMusic() and back to false after a stop.
    bool musicLooping() const { return musicLoop_; }
    // Effects started since the last takeEffects(), in order.
    std::vector<Effect> takeEffects();
    // Looks without emptying the list. The reference follows later changes, so takeEffects()
    // leaves it showing an empty list.
    const std::vector<Effect>& effects() const { return effects_; }
    int stopAllCount() const { return stopAllCount_; }

private:
    std::string music_;
    bool musicLoop_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<Effect> effects_;
    // Starts at 1 because 0 means that a sound was skipped.
    unsigned nextId_ = 1;
    int stopAllCount_ = 0;
};

// Plays nothing and remembers only the volumes.
class SilentAudio : public Audio {
public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void setBackgroundMusicVolume(float v) override { music_ = v; }
    float backgroundMusicVolume() const override { return music_; }
    // Returns 0, the id for a skipped sound, as nothing is started.
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float v) override { effects_ = v; }
    float effectsVolume() const override { return effects_; }

private:
    float music_ = 1, effects_ = 1;
};

}  // namespace engine
