/*
 * Turns touches, keys, updates and one random draw into strings and counters that describeState()
 * hands out. createScene() runs init() on a new layer before attaching it, and init() adds the
 * sprites and registers the callbacks that later fill the logs. Nothing clears the logs, so they
 * hold events in arrival order for the layer's whole life. Textures, input and sound come from the
 * Director, which must be able to supply them before a scene is created.
 */
#include "sim/EngineTestScene.h"

#include <cstdio>

#include "action/Action.h"
#include "bridge/HostActivity.h"
#include "event/EventDispatcher.h"
#include "platform/Random.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

namespace sim {
namespace {

constexpr int kBoxSide = 100;
constexpr engine::Vec2 kRedHome{200, 300};
constexpr engine::Vec2 kBlueHome{400, 800};
constexpr int kRedTag = 7;
constexpr float kBlueScale = 2;
constexpr float kBlueRotation = 30;
constexpr int kBlueOpacity = 128;
constexpr double kSpinSeconds = 1.0;
constexpr float kSpinDegrees = 90;
constexpr engine::Vec2 kDotHome{320, 568};
constexpr const char* kDotImage = "DOT.png";
constexpr const char* kMusic = "engine_test_music.mp3";
constexpr const char* kTapSound = "engine_test_tap.mp3";

// What the host's connectivity method answered: "true", "false" or "missing".
std::string askNetwork() {
    HostActivity* host = hostActivity();
    const HostResult r = host ? host->callStatic("NetworkisConnected", "()Z", {}) : HostResult{};
    if (!r.found) return "missing";
    // A found method that answers with something other than a bool counts as "false", not as
    // "missing".
    const bool* answer = std::get_if<bool>(&r.value);
    return answer && *answer ? "true" : "false";
}

engine::TexturePtr flatTexture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
    engine::Image image;
    image.width = image.height = kBoxSide;
    image.rgba.resize(size_t(kBoxSide) * kBoxSide * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
        image.rgba[i + 3] = 255;
    }
    return engine::Director::get().renderer().textures().fromImage(image, name);
}

}  // namespace

std::unique_ptr<engine::Scene> EngineTestScene::createScene() {
    auto scene = engine::Scene::create();
    auto layer = std::make_unique<EngineTestScene>();
    // On failure the unique pointers release both the layer and the scene, and the caller gets
    // null.
    if (!layer->init()) return nullptr;
    scene->addChild(std::move(layer));
    return scene;
}

// Meant to run once per layer: a second call would add the sprites, listeners and update callback
// again.
bool EngineTestScene::init() {
    // --- nodes ---
    auto red = engine::Sprite::createWithTexture(flatTexture("engine-test-red", 255, 0, 0));
    red->setName("red_Box");
    red->setPosition(kRedHome);
    red->setTag(kRedTag);
    // The move handler needs the box later, and red is empty after the move, so the pointer
    // addChild returns is kept. It does not own the node.
    redBox_ = addChild(std::move(red), 1);

    auto blue = engine::Sprite::createWithTexture(flatTexture("engine-test-blue", 0, 0, 255));
    blue->setName("blue_Box");
    blue->setPosition(kBlueHome);
    blue->setScale(kBlueScale);
    blue->setRotation(kBlueRotation);
    blue->setOpacity(kBlueOpacity);
    // The turn adds to the starting angle: from 30 degrees the box reaches 120 after one second.
    blue->runAction(engine::actions::repeatForever(engine::actions::rotateBy(kSpinSeconds, kSpinDegrees)));
    addChild(std::move(blue), 2);

    auto dot = engine::Sprite::create(kDotImage);
    dot->setName("dot_Sprite");
    dot->setPosition(kDotHome);
    dot->setVisible(false);
    addChild(std::move(dot), -1);

    // --- input ---
    auto& dispatcher = engine::Director::get().dispatcher();
    auto touches = std::make_unique<engine::TouchAllAtOnceListener>();
    // front() needs a batch of at least one touch; further touches in the same batch are not
    // logged. The handlers capture this, so they must not run after the layer is gone.
    touches->onTouchesBegan = [this](const std::vector<engine::Touch>& t) {
        logTouch('B', t.front().location);
        engine::Director::get().audio().playEffect(kTapSound);
    };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch>& t) {
        logTouch('M', t.front().location);
        redBox_->setPosition(t.front().location);
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch>& t) { logTouch('E', t.front().location); };
    dispatcher.addListener(std::move(touches), this);

    auto keys = std::make_unique<engine::KeyboardListener>();
    // Capitals mark the back key and small letters other keys, so one back press and release logs
    // "P;R;".
    keys->onKeyPressed = [this](engine::KeyCode k) { keyLog_ += k == engine::KeyCode::Back ? "P;" : "p;"; };
    keys->onKeyReleased = [this](engine::KeyCode k) {
        keyLog_ += k == engine::KeyCode::Back ? "R;" : "r;";
        // Asked at each key release; the newest answer replaces the earlier one, and it is empty
        // until the first release.
        networkAnswer_ = askNetwork();
    };
    dispatcher.addListener(std::move(keys), this);

    // The elapsed time is ignored: this counts calls, not seconds.
    scheduleUpdate([this](double) { ++updates_; });
    engine::Director::get().audio().playBackgroundMusic(kMusic, true);
    // Takes one number from the shared generator, so earlier draws change this value and this draw
    // shifts later ones.
    randomDraw_ = int64_t(engine::random::engine()());
    return true;
}

void EngineTestScene::logTouch(char phase, const engine::Vec2& at) {
    char buf[64];
    // %g drops trailing zeros, so a touch beginning at (200, 300) logs "B200,300;".
    std::snprintf(buf, sizeof buf, "%c%g,%g;", phase, double(at.x), double(at.y));
    touchLog_ += buf;
}

void EngineTestScene::describeState(engine::StateList& out) const {
    out.emplace_back("touch_Log", touchLog_);
    out.emplace_back("key_Log", keyLog_);
    out.emplace_back("update_Count", updates_);
    out.emplace_back("random_Draw", randomDraw_);
    out.emplace_back("network_Answer", networkAnswer_);
}

}  // namespace sim
