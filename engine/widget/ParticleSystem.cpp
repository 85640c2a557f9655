/*
 * Emits, moves and draws the particles of one emitter. create() resolves the definition and its
 * texture, update() emits at a steady rate, ages and steps the particles, and draw() turns each
 * survivor into a textured quad. A system without a texture gets no definition either, so it never
 * becomes active or holds particles. Random values come from one generator state, so the order in
 * which emitOne draws them is part of how an effect looks.
 */
#include "widget/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "render/RenderQueue.h"
#include "scene/Director.h"
#include "widget/WidgetSupport.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// Time comparisons allow this much, as everywhere on the fixed frames.
constexpr double kTimeEpsilon = 1e-6;

// The asset a particle file's image name stands for: next to the particle file, and never outside
// the asset folder (a name read from a file must not reach arbitrary paths). Empty when refused.
std::string imageAssetFor(const std::string& plistName, const std::string& imageName) {
    const std::filesystem::path image(imageName);
    if (imageName.empty() || image.is_absolute()) return {};
    // Compared part by part, so "../a.png" is refused while a name that merely contains two dots,
    // such as "a..b.png", is accepted.
    for (const auto& part : image)
        if (part == "..") return {};
    // With "fx/fire.plist" and "puff.png" this gives "fx/puff.png". A particle file without a
    // folder leaves the image name as it is.
    const std::filesystem::path folder = std::filesystem::path(plistName).parent_path();
    return (folder / image).string();
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

ColorF clamp01(ColorF c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

// Turns counter-clockwise for positive radians: (1, 0) turned by a quarter gives (0, 1).
Vec2 rotated(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

ParticleSystem::ParticleSystem() { setAnchorPoint({0.5f, 0.5f}); }

// Does not return null: on failure the caller gets an empty system that still carries the file
// name. The preset error covers a failed read, and the parser replaces it with its own.
std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    Files& files = Director::get().files();
    const auto bytes = files.read(plistFile, kMaxParticleFileBytes);
    std::string error = "missing or unreadable particle file";
    std::optional<ParticleDefinition> def;
    if (bytes) def = parseParticleDefinition(*bytes, error);
    if (!def) {
        files.reportBadAsset(plistFile, error);
        auto empty = std::make_unique<ParticleSystem>();
        empty->file_ = plistFile;
        return empty;
    }
    return create(std::move(*def), plistFile);
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(ParticleDefinition definition, const std::string& name) {
    auto system = std::make_unique<ParticleSystem>();
    system->file_ = name;
    Files& files = Director::get().files();
    TextureCache& cache = Director::get().renderer().textures();
    // A separate image file wins when it is there; otherwise the image carried in the file.
    const std::string imageFile = imageAssetFor(name, definition.textureFile);
    if (!imageFile.empty() && files.exists(imageFile))
        system->texture_ = cache.get(imageFile);
    else if (definition.embeddedImage)
        system->texture_ = cache.fromImage(*definition.embeddedImage, "");
    if (!system->texture_) {
        // An empty path with a non-empty name means that imageAssetFor refused the name, which is
        // reported differently from a missing image. Both endings start with the quote that closes
        // the name.
        const char* why =
            imageFile.empty() && !definition.textureFile.empty() ? "\" is not a plain asset name" : "\" not found";
        files.reportBadAsset(name, "particle image \"" + definition.textureFile + why);
        return system;
    }
    definition.embeddedImage.reset();  // the texture holds the pixels now
    // Read before the definition is moved away below. The change of source factor touches only
    // this copy; definition() still reports the factor from the file.
    system->blend_ = definition.blend;
    // Colours are premultiplied when drawn, so a source factor of alpha would apply alpha twice.
    if (system->blend_.src == BlendFactor::SrcAlpha) system->blend_.src = BlendFactor::One;
    system->definition_ = std::move(definition);
    // Emission stops at maxParticles, so this one reservation holds the largest number of
    // particles the system can reach.
    system->particles_.reserve(size_t(system->definition_->maxParticles));
    system->active_ = true;
    return system;
}

void ParticleSystem::stop() { active_ = false; }

// The random state is not reset, so a second run differs from the first unless setRandomSeed is
// called again. A system without a definition stays inactive.
void ParticleSystem::restart() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = definition_.has_value();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The callback captures `this`, so it must be removed in onExit.
    scheduleUpdate([this](double dt) { update(dt); });
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Each call advances the state. Zero would stay zero for ever under these shifts, which is why
// setRandomSeed turns a seed of 0 into 1; from a non-zero state zero is never reached. A state of
// 2^31 gives 0, and the largest state gives 1.
float ParticleSystem::randomMinus1To1() {
    // xorshift32: small, fast and ours alone.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_) / float(UINT32_MAX) * 2.0f - 1.0f;
}

void ParticleSystem::update(double dt) {
    if (!definition_) return;
    const ParticleDefinition& d = *definition_;
    // Positive count and lifespan keep the interval below above zero. Stepping sits outside this
    // block, so particles already out go on after stop().
    if (active_ && d.maxParticles > 0 && d.lifespan > 0) {
        // Spreads maxParticles over one mean lifespan: 100 particles living 2 seconds are emitted
        // 0.02 seconds apart.
        const double interval = double(d.lifespan) / d.maxParticles;
        // Time is not saved up while the system is full, otherwise a burst would follow as soon as
        // particles died.
        if (particleCount() < d.maxParticles) emitCounter_ += dt;
        // With an interval of 0.02 a frame of 0.05 emits two particles and carries 0.01 over to
        // the next frame. The epsilon lets a counter that rounding left just short of the interval
        // still emit.
        while (particleCount() < d.maxParticles && emitCounter_ > interval - kTimeEpsilon) {
            emitOne();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emission, so the frame that ends the duration still emits. A negative
        // duration never ends.
        if (d.duration >= 0 && elapsed_ > d.duration + kTimeEpsilon) stop();
    }
    const float step = float(dt);
    // Stepped in place: a particle moves down only over one that died.
    Particle* const all = particles_.data();
    // Pointer and count are taken after emission, which can add to the vector. New particles are
    // therefore stepped by the whole frame in which they are born.
    const size_t count = particles_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Particle& p = all[i];
        p.timeToLive -= step;
        if (p.timeToLive <= 0) continue;
        stepParticle(p, step);
        // If the second of four particles dies, the third and fourth move to slots 1 and 2 and the
        // size becomes 3. Survivors keep their order, and so their drawing order.
        if (kept != i) all[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
}

void ParticleSystem::emitOne() {
    const ParticleDefinition& d = *definition_;
    Particle p;
    p.timeToLive = std::max(0.0f, d.lifespan + d.lifespanVariance * randomMinus1To1());
    // Values in braces are evaluated left to right, so x draws its random number before y. Plain
    // function arguments would not promise that order.
    p.pos = {d.positionVariance.x * randomMinus1To1(), d.positionVariance.y * randomMinus1To1()};
    p.emittedFrom = position();

    auto vary = [this](ColorF base, ColorF var) {
        return clamp01(ColorF{base.r + var.r * randomMinus1To1(), base.g + var.g * randomMinus1To1(),
                              base.b + var.b * randomMinus1To1(), base.a + var.a * randomMinus1To1()});
    };
    // Divisor for the rates of change below; a particle born with no life uses 1 to avoid dividing
    // by zero.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.color = vary(d.startColor, d.startColorVariance);
    const ColorF end = vary(d.finishColor, d.finishColorVariance);
    // Rates are per second: alpha going from 1 to 0 over a life of 2 seconds changes by -0.5 a
    // second.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, d.startSize + d.startSizeVariance * randomMinus1To1());
    // A finish size of exactly -1 makes the size rate zero, and also skips one random draw, which
    // shifts the numbers used after it.
    const float endSize =
        d.finishSize == -1 ? p.size : std::max(0.0f, d.finishSize + d.finishSizeVariance * randomMinus1To1());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = d.rotationStart + d.rotationStartVariance * randomMinus1To1();
    const float endRotation = d.rotationEnd + d.rotationEndVariance * randomMinus1To1();
    p.deltaRotation = (endRotation - p.rotation) / life;

    const float angle = (d.angle + d.angleVariance * randomMinus1To1()) * kRadiansPerDegree;
    if (d.mode == ParticleDefinition::Mode::Gravity) {
        const float speed = d.speed + d.speedVariance * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = d.radialAccel + d.radialAccelVariance * randomMinus1To1();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * randomMinus1To1();
    } else {
        p.radius = d.maxRadius + d.maxRadiusVariance * randomMinus1To1();
        const float endRadius = d.minRadius + d.minRadiusVariance * randomMinus1To1();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Converted to radians per second in spite of the field's name, because stepParticle adds
        // it to p.angle, which is in radians.
        p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * randomMinus1To1()) * kRadiansPerDegree;
        // The position now holds the variance offset plus the orbit point. stepParticle relies on
        // this when it swaps the old orbit point for the new one.
        p.pos += Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    particles_.push_back(p);
}

namespace {

// Negative zero compares equal to zero, so only the sign bit tells them apart.
bool negativeZero(float v) { return v == 0 && std::signbit(v); }

}  // namespace

void ParticleSystem::stepParticle(Particle& p, float dt) const {
    const ParticleDefinition& d = *definition_;
    if (d.mode == ParticleDefinition::Mode::Gravity) {
        // Without radial and tangential acceleration their terms are zeros, and zeros added to the gravity
        // leave it as it is (but a negative zero, which they could turn positive): the same sum, no divide.
        Vec2 accel = d.gravity;
        if (p.radialAccel != 0 || p.tangentialAccel != 0 || negativeZero(d.gravity.x) || negativeZero(d.gravity.y)) {
            const float len = p.pos.length();
            // A particle exactly on the emitter has no outward direction; zero vectors avoid the
            // division and leave gravity alone to act.
            const Vec2 radial = len > 0 ? p.pos / len : Vec2();
            const Vec2 tangential{-radial.y, radial.x};
            accel = radial * p.radialAccel + tangential * p.tangentialAccel + d.gravity;
        }
        // Velocity changes first and the new velocity moves the particle: from rest, an
        // acceleration of -100 over 0.1 seconds gives a speed of -10 and a move of -1 in the same
        // step.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        // The variance offset stays; only the orbit part turns and shrinks.
        const Vec2 before = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // With an offset of 3 and a radius shrinking from 10 to 8 at angle 0, x goes from 13 to 13
        // + 8 - 10 = 11, so the offset of 3 is kept.
        p.pos += Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius - before;
    }
    // May drift slightly outside 0 to 1 through rounding; draw() clamps the colour before use.
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
               p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

Vec2 ParticleSystem::particlePosition(int index) const {
    // at() throws for an index outside the live particles. Indices shift when update() removes
    // dead ones.
    const Particle& p = particles_.at(size_t(index));
    if (!definition_ || definition_->positions == ParticleDefinition::Positions::Relative) return p.pos;
    // Free particles keep their place in the parent while the emitter moves on.
    const Affine toNode = nodeToParentTransform().inverse();
    // Subtracting two mapped points cancels the translation and leaves rotation and scale. In a
    // plain node, a particle born with the emitter at x = 10 is shifted by -5 once the emitter is
    // at 15, so it stays put in the parent.
    return p.pos + (toNode.apply(p.emittedFrom) - toNode.apply(position()));
}

void ParticleSystem::draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) {
    // Particles exist only when a definition does, so passing this check also makes the use of
    // definition_ below valid.
    if (!texture_ || texture_->width() == 0 || particles_.empty()) return;
    const Color3B tint = color();
    const Affine toNode = nodeToParentTransform().inverse();
    const bool free = definition_->positions == ParticleDefinition::Positions::Free;
    const Vec2 origin = toNode.apply(position());
    // The image's stored part on a particle of size 1, centred.
    ImageQuad unit{Rect(-0.5f, -0.5f, 1, 1)};
    if (!texture_->mapQuad(unit, blend_)) return;
    const Vec2 corners[4] = {{unit.rect.minX(), unit.rect.minY()},
                             {unit.rect.maxX(), unit.rect.minY()},
                             {unit.rect.minX(), unit.rect.maxY()},
                             {unit.rect.maxX(), unit.rect.maxY()}};
    // Must follow the same corner order as `corners`: minimum y first, and minimum x before
    // maximum x in each pair.
    const float us[4] = {unit.uLeft, unit.uRight, unit.uLeft, unit.uRight};
    const float vs[4] = {unit.vBottom, unit.vBottom, unit.vTop, unit.vTop};
    for (const Particle& p : particles_) {
        // The same shift as in particlePosition, with the parts common to all particles computed
        // once before the loop; keep the two in step.
        const Vec2 centre = free ? p.pos + (toNode.apply(p.emittedFrom) - origin) : p.pos;
        const ColorF c = clamp01(p.color);
        const float alpha = c.a * float(displayedOpacity);
        // Colour is multiplied by alpha here: red 0.5 with alpha 0.5 at full opacity and a white
        // tint gives 63.75, stored as 64, beside an alpha of 128. Clamping first keeps the results
        // within a byte.
        const Color4B vc{uint8_t(std::lround(c.r * alpha * tint.r / 255.0f)),
                         uint8_t(std::lround(c.g * alpha * tint.g / 255.0f)),
                         uint8_t(std::lround(c.b * alpha * tint.b / 255.0f)), uint8_t(std::lround(alpha))};
        // Rotation is clockwise in degrees, like a node's.
        const float turn = -p.rotation * kRadiansPerDegree;
        QuadCommand cmd;
        // Corners are scaled and turned about the particle's own centre before being moved there
        // and mapped to the world; moving first would swing the particle around the emitter.
        for (int i = 0; i < 4; ++i)
            cmd.quad[size_t(i)] = {toWorld.apply(centre + rotated(corners[i] * p.size, turn)), us[i], vs[i], vc};
        cmd.texture = texture_;
        cmd.blend = blend_;
        cmd.globalZ = globalZOrder();
        queue.push(std::move(cmd));
    }
}

}  // namespace engine
