#pragma once
// A particle emitter read from a Particle Designer ".plist" file, drawn as one batch of quads.
//
// It draws its own random numbers from a private generator with a fixed seed, so that particles never
// shift the game's shared random sequence and every run looks the same.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/Texture.h"
#include "scene/Node.h"
#include "widget/ParticleDefinition.h"

namespace engine {

class ParticleSystem : public Node {
public:
    ParticleSystem();
    // Loads a particle file by asset name. A file that is missing or unreadable gives an empty
    // system (it never emits) and one log line naming the file.
    static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);
    // Builds a system from a definition already read (the texture is made here).
    static std::unique_ptr<ParticleSystem> create(ParticleDefinition definition, const std::string& name);
    const char* className() const override { return "ParticleSystem"; }

    // Stops emitting; particles already out live their lives.
    void stop();
    // Clears every particle and starts emitting afresh (the emission time starts again).
    void restart();
    // Emitting now (false once stopped or when a finite duration is over).
    bool isActive() const { return active_; }
    int particleCount() const { return int(particles_.size()); }
    // False for a system made from a bad file.
    bool isLoaded() const { return definition_.has_value(); }
    const std::string& file() const { return file_; }
    const ParticleDefinition* definition() const { return definition_ ? &*definition_ : nullptr; }
    const TexturePtr& texture() const { return texture_; }
    void setRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1; }

    // A particle's centre in this node's space (as drawn).
    Vec2 particlePosition(int index) const;
    // Advances the emitter by dt seconds (run every frame while the system is in the running scene).
    void update(double dt);

    void onEnter() override;
    void onExit() override;
    void draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) override;

private:
    struct Particle {
        Vec2 pos;          // offset from the emitter, in this node's space
        Vec2 emittedFrom;  // the emitter's position in the parent when it was born (free mode)
        ColorF color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radial mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void emitOne();
    void stepParticle(Particle& p, float dt) const;
    // Uniform in [-1, 1] from the private generator.
    float randomMinus1To1();

    std::optional<ParticleDefinition> definition_;
    std::string file_;
    TexturePtr texture_;
    BlendFunc blend_;
    std::vector<Particle> particles_;
    bool active_ = false;
    double elapsed_ = 0;
    double emitCounter_ = 0;
    uint32_t rng_ = kDefaultSeed;
    static constexpr uint32_t kDefaultSeed = 0x2545F491u;
};

}  // namespace engine
