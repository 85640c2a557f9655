#include "scene/Director.h"

#include <algorithm>

#include "render/Backends.h"

namespace engine {

// Owns the one director; `current` stays valid while an old director is torn down.
struct DirectorHolder {
    static std::unique_ptr<Director>& instance() {
        static std::unique_ptr<Director> d;
        return d;
    }
};

Director& Director::get() {
    auto& d = DirectorHolder::instance();
    if (!d) d.reset(new Director());
    return *d;
}

void Director::reset() {
    auto& d = DirectorHolder::instance();
    if (!d) {
        d.reset(new Director());
        return;
    }
    // Nodes look the director up as they die: drop them while this one is still current.
    d->dropScenes();
    // The new director is stored before the old one is destroyed, so a get() from the old one's
    // destructor would already find the new one.
    d.reset(new Director());
}

Director::Director()
    : clock_(std::make_unique<VirtualClock>()),
      audio_(std::make_unique<SilentAudio>()),
      store_(makeMemoryStore()),
      renderer_(std::make_unique<Renderer>(makeNullBackend())) {
    // Asks for running_ at each call, so a scene change needs no new registration.
    dispatcher_.setRoot([this]() -> const EventTarget* { return running_.get(); });
    renderer_->textures().setFiles(&files_);
}

Director::~Director() { dropScenes(); }

// Scenes go without onExit here. The graveyard comes last because nodes of the dying scenes may
// bury others in it.
void Director::dropScenes() {
    pending_.reset();
    running_.reset();
    emptyGraveyard();
}

// --- services ------------------------------------------------------------------------------

void Director::setClock(std::unique_ptr<Clock> clock) {
    // Null is ignored here and in the other setters, so each service pointer stays usable.
    if (clock) clock_ = std::move(clock);
}
// Null when another kind of clock is set; tick() then advances no time itself.
VirtualClock* Director::virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }
void Director::setAudio(std::unique_ptr<Audio> audio) {
    if (audio) audio_ = std::move(audio);
}
void Director::setStore(std::unique_ptr<SettingsStore> store) {
    if (store) store_ = std::move(store);
}
void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    if (!renderer) return;
    renderer_ = std::move(renderer);
    // The new renderer's texture cache needs this director's file lookup, without which each get()
    // gives an empty texture.
    renderer_->textures().setFiles(&files_);
}

// Scales and flips y, as pixels count down from the top. With a 1000 × 500 frame and a 500 × 250
// design, pixel (200, 100) gives (100, 200). An empty frame returns the pixel as it is, avoiding a
// division by zero.
Vec2 Director::frameToDesign(Vec2 pixel) const {
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return pixel;
    return {pixel.x * designSize_.width / frameSize_.width,
            (frameSize_.height - pixel.y) * designSize_.height / frameSize_.height};
}

// --- scenes --------------------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    // Switches at once, unlike replaceScene. A scene already in pending_ is left there and still
    // takes over at the next applyPendingScene().
    if (!scene) return;
    if (running_) {
        running_->onExit();
        graveyard_.push_back(std::move(running_));
    }
    running_ = std::move(scene);
    running_->onEnter();
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // The latest call wins: a factory still waiting for its files must not replace this scene
    // later.
    waitingClass_.clear();
    waitingCreate_ = {};
    // A scene that lost to a later call may still be referenced by the caller's frame.
    if (pending_) graveyard_.push_back(std::move(pending_));
    pending_ = std::move(scene);
}

void Director::replaceScene(const std::string& sceneClass, SceneFactory create) {
    if (!create) return;
    if (files_.sceneReady(sceneClass)) {
        replaceScene(create());
        return;
    }
    // An earlier pending scene would otherwise be entered at the end of this frame, before the one
    // now waiting for its files.
    if (pending_) graveyard_.push_back(std::move(pending_));
    waitingClass_ = sceneClass;
    waitingCreate_ = std::move(create);
}

bool Director::applyPendingScene() {
    // The factory has returned before replaceScene clears it, and clearing it keeps it from
    // running again next frame.
    if (waitingCreate_ && files_.sceneReady(waitingClass_)) replaceScene(waitingCreate_());
    if (!pending_) return false;
    if (running_) {
        running_->onExit();
        graveyard_.push_back(std::move(running_));
    }
    running_ = std::move(pending_);
    running_->onEnter();
    return true;
}

void Director::deferDestroy(std::unique_ptr<Node> node) {
    if (node) graveyard_.push_back(std::move(node));
}

void Director::emptyGraveyard() {
    // Destructors may bury more nodes; keep going until nothing is left.
    while (!graveyard_.empty()) {
        // Taken out first, so that destructors push onto graveyard_ and not onto the vector being
        // cleared.
        std::vector<std::unique_ptr<Node>> dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

// --- input ---------------------------------------------------------------------------------

void Director::queueTouch(TouchPhase phase, Vec2 designPoint, int id) {
    // Touches and keys share one queue, which keeps their order of arrival.
    input_.push_back({false, phase, designPoint, id, KeyCode::Other, false});
}

void Director::queueKey(KeyCode key, bool pressed) { input_.push_back({true, TouchPhase::Began, {}, 0, key, pressed}); }

void Director::deliverInput() {
    // Input queued by handlers now waits for the next frame.
    std::vector<QueuedInput> batch = std::move(input_);
    input_.clear();
    for (const QueuedInput& in : batch) {
        if (in.isKey) {
            dispatcher_.dispatchKey(in.key, in.pressed);
            continue;
        }
        auto it =
            std::find_if(activeTouches_.begin(), activeTouches_.end(), [&](const Touch& t) { return t.id == in.id; });
        // Right as it stands for a new touch; a known id gets its start and previous points below.
        // Began at (10, 10), moved to (15, 10), then (18, 10): the last event has start (10, 10)
        // and previous (15, 10).
        Touch touch{in.id, in.point, in.point, in.point};
        if (in.phase == TouchPhase::Began) {
            // A second Began with the same id replaces the old record, keeping one record per id.
            if (it != activeTouches_.end()) activeTouches_.erase(it);
            activeTouches_.push_back(touch);
        } else if (it != activeTouches_.end()) {
            touch.startLocation = it->startLocation;
            touch.previousLocation = it->location;
            if (in.phase == TouchPhase::Moved)
                *it = touch;
            else
                activeTouches_.erase(it);
        }
        dispatcher_.dispatchTouch(in.phase, touch);
    }
}

// --- frames --------------------------------------------------------------------------------

void Director::stepActions() {
    if (!running_) return;
    // Collect first: actions may add or remove nodes, which are only freed at the end of the frame.
    withActions_.clear();
    walk_.assign(1, running_.get());
    while (!walk_.empty()) {
        Node* n = walk_.back();
        walk_.pop_back();
        if (!n->actions_.empty()) withActions_.push_back(n);
        // Pushed in reverse so the first child is popped first: a root with children A and B, A
        // holding A1, is visited root, A, A1, B.
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) walk_.push_back(it->get());
    }
    // Asked again just before each step, since an earlier action in this pass may have stopped the
    // node running.
    for (Node* n : withActions_)
        if (n->isRunning()) n->stepActions(kFrameSeconds, frame_);
    withActions_.clear();
}

void Director::tick() {
    // While paused, queued input and a pending scene wait for the first tick after it; only main
    // queue work and image loads go on.
    if (paused_) {
        mainQueue().drain();
        renderer_->textures().finishLoads();
        return;
    }
    ++frame_;
    scheduler_.setCurrentFrame(frame_);
    mainQueue().drain();
    deliverInput();
    stepActions();
    scheduler_.tick(kFrameSeconds, frame_);
    const bool replacing = applyPendingScene();
    // Must precede releaseUnused(): until the old scene is destroyed, its sprites still hold their
    // textures.
    emptyGraveyard();
    // The old scene is gone: images only it showed go too (the new scene's sprites hold what it shows).
    if (replacing) renderer_->releaseUnused();
    // Images the frame loaded decoded on workers meanwhile; they are ready before the frame is over.
    renderer_->textures().finishLoads();
    // Virtual time moves one fixed step per tick, however long the tick took.
    if (VirtualClock* vc = virtualClock()) vc->advanceSeconds(kFrameSeconds);
    if (renderEveryFrame_) render();
}

void Director::render() {
    if (!running_) return;
    renderer_->renderFrame(*running_, int(frameSize_.width), int(frameSize_.height), designSize_);
}

bool Director::renderIfChanged(bool force) {
    if (!running_) return false;
    return renderer_->renderFrameIfChanged(*running_, int(frameSize_.width), int(frameSize_.height), designSize_,
                                           force);
}

}  // namespace engine
