#pragma once
// A fresh game on the virtual clock for scene tests: memory store with the first-launch defaults,
// recording audio and host, null renderer, the generated assets, and helpers that tap and wait.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "common/RecordingHost.h"
#include "core/Globals.h"
#include "game/scenes/FallbackAssets.h"
#include "game/scenes/FallbackAssets.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"

class ShellWorld {
public:
    // Starts the game as on a phone (start sequence, splash) unless `start` names another first scene; with
    // `activities`, those are the levels in play instead of the game's own.
    explicit ShellWorld(std::function<std::unique_ptr<engine::Scene>()> start = nullptr,
                        std::vector<ActivityRow> activities = {}) {
        using namespace engine;
        RuntimeServices services;
        services.clock = std::make_unique<VirtualClock>();
        auto audio = std::make_unique<RecordingAudio>();
        // The raw pointer is taken before ownership moves into the services, so that tests can
        // still read what was recorded. It is not owned here.
        audio_ = audio.get();
        services.audio = std::move(audio);
        services.store = makeMemoryStore();
        services.renderer = std::make_unique<Renderer>(makeNullBackend());
        services.assetRoot = fallback_assets::root();
        // On the generated set every file the scenes name must be there.
        services.strictAssets = fallback_assets::root() == BRIDE_ASSET_DIR;
        services.seed = 1;
        // The host pointer and the opener below both point into this object, so a world has to
        // stay at the address where it was constructed.
        services.host = &host;
        // Answers true for each link, so the game goes on as if the page had opened, while the
        // test reads the address from `urls`.
        services.urlOpener = [this](const std::string& url) {
            urls.push_back(url);
            return true;
        };
        services.firstScene = std::move(start);
        services.activities = std::move(activities);
        std::string error;
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // start is recorded and the test body still runs.
        if (!runtime_.start(std::move(services), error)) ADD_FAILURE() << "the game did not start: " << error;
    }
    ~ShellWorld() {
        // Asset errors are read while the game still runs, before the stop below. One error fails
        // the test even if all its own checks passed.
        for (const std::string& e : director().files().errors()) ADD_FAILURE() << "asset: " << e;
        runtime_.stop();
    }

    static engine::Director& director() { return engine::Director::get(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.step();
    }
    // Counts 60 frames to a second and rounds to the nearest frame: 0.5 gives 30, 0.51 gives 31
    // (30.6 rounded), and 0.005 gives none at all.
    void wait(double seconds) { frames(int(std::lround(seconds * 60))); }
    // Only queues the touch; the caller has to step a frame, as tap does after each phase so that
    // press and release fall in separate frames.
    void down(engine::Vec2 p) { director().queueTouch(engine::TouchPhase::Began, p); }
    void up(engine::Vec2 p) { director().queueTouch(engine::TouchPhase::Ended, p); }
    void tap(engine::Vec2 p) {
        down(p);
        frames(1);
        up(p);
        frames(1);
    }
    // Taps the middle of a node's on-screen box.
    void tapNode(const engine::Node* node) {
        // A failed ASSERT leaves only this helper: the calling test goes on without the tap having
        // happened.
        ASSERT_NE(node, nullptr);
        engine::Rect box = node->worldBoundingBox();
        ASSERT_GT(box.size.width, 0) << node->name() << " has no size (assets missing?)";
        tap({box.midX(), box.midY()});
    }
    // Takes steps + 2 frames. With 4 steps from x 0 to x 100 the moves land on 25, 50, 75 and 100,
    // so the finger is already at `to` when it lifts. With 0 steps there is no move, only a press
    // at `from` and a release at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        using engine::TouchPhase;
        director().queueTouch(TouchPhase::Began, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            director().queueTouch(TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)));
            frames(1);
        }
        director().queueTouch(TouchPhase::Ended, to);
        frames(1);
    }
    // Press and release are queued together and share one frame, unlike the two phases of a tap.
    void back() {
        director().queueKey(engine::KeyCode::Back, true);
        director().queueKey(engine::KeyCode::Back, false);
        frames(1);
    }

    // Gives an empty string when no scene runs or the scene has no main layer, so a comparison
    // with a class name fails instead of crashing.
    std::string sceneClass() const {
        engine::Scene* s = director().runningScene();
        engine::Node* layer = s ? s->mainLayer() : nullptr;
        return layer ? layer->className() : "";
    }
    template <class L>
    L* layer() const {
        // The dynamic_cast gives null when another kind of layer is showing, so the result also
        // tells whether the expected screen is up.
        engine::Scene* s = director().runningScene();
        return s ? dynamic_cast<L*>(s->mainLayer()) : nullptr;
    }
    // The named node of the running scene, searched depth first.
    engine::Node* node(const std::string& name) const { return findNamed(director().runningScene(), name); }

    // Effect files started since the last call.
    std::vector<std::string> effects() {
        std::vector<std::string> files;
        for (auto& e : audio_->takeEffects()) files.push_back(e.file);
        return files;
    }
    // Keeps only the names; a test that checks arguments takes the calls from `host` itself.
    std::vector<std::string> hostCalls() {
        std::vector<std::string> names;
        for (auto& c : host.takeCalls()) names.push_back(c.name);
        return names;
    }
    engine::RecordingAudio& audio() { return *audio_; }
    engine::SettingsStore& store() { return director().store(); }
    bool touchOn() const { return director().dispatcher().isTouchEnabled(); }
    // Collected afresh on each call; the list is empty when the running layer is not a GameLayer.
    engine::StateList state() const {
        engine::StateList out;
        if (auto* l = layer<engine::GameLayer>()) l->describeState(out);
        return out;
    }
    bool boolState(const std::string& key) const {
        // The first entry with the key decides. The entry must hold a bool: std::get throws
        // std::bad_variant_access for another type.
        for (auto& [k, v] : state())
            if (k == key) return std::get<bool>(v);
        ADD_FAILURE() << "no state " << key;
        return false;
    }
    int64_t intState(const std::string& key) const {
        for (auto& [k, v] : state())
            if (k == key) return std::get<int64_t>(v);
        ADD_FAILURE() << "no state " << key;
        // Reached only after the failure is recorded; the -1 just lets the test run on.
        return -1;
    }

    engine::LogCapture logs;  // keeps missing-asset lines of placeholder runs out of the test output
    RecordingHost host;
    std::vector<std::string> urls;

private:
    // Checks a node before its children and the children in order, so with duplicate names the
    // outermost or earliest one wins. Null is accepted, which covers the case of no running scene.
    static engine::Node* findNamed(engine::Node* n, const std::string& name) {
        if (!n) return nullptr;
        if (n->name() == name) return n;
        for (auto& c : n->children())
            if (auto* hit = findNamed(c.get(), name)) return hit;
        return nullptr;
    }

    engine::RecordingAudio* audio_ = nullptr;
    // Declared last so that it is destroyed first, while the host and the url list that its
    // services point to still exist.
    Runtime runtime_;
};

inline bool contains(const std::vector<std::string>& list, const std::string& item) {
    for (auto& s : list)
        if (s == item) return true;
    return false;
}
inline int countOf(const std::vector<std::string>& list, const std::string& item) {
    int n = 0;
    for (auto& s : list) n += s == item;
    return n;
}
