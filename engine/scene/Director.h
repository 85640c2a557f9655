#pragma once
// Runs one scene on fixed 1/60 s frames and owns the engine's services.
//
// One frame, in this order: run the main-thread queue; deliver queued input; step the running
// actions; fire due timers; apply a pending scene replacement; destroy nodes removed this frame;
// advance the clock; render (only when asked, or every frame when rendering is on).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "event/EventDispatcher.h"
#include "event/Touch.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MainThreadQueue.h"
#include "platform/SettingsStore.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace engine {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

class Director {
public:
    // The one director of the process.
    static Director& get();
    // Drops the scene and every service and starts afresh (tests).
    static void reset();

    // --- services (set by the host before the game starts) ----------------------------------
    void setClock(std::unique_ptr<Clock> clock);
    Clock& clock() { return *clock_; }
    // The virtual clock when the clock is one (null for the real clock).
    VirtualClock* virtualClock();
    void setAudio(std::unique_ptr<Audio> audio);
    Audio& audio() { return *audio_; }
    void setStore(std::unique_ptr<SettingsStore> store);
    SettingsStore& store() { return *store_; }
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& renderer() { return *renderer_; }
    Files& files() { return files_; }
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& dispatcher() { return dispatcher_; }
    // The process's shared queue (it outlives every director); post to it without Director::get()
    // from other threads.
    MainThreadQueue& mainQueue() { return MainThreadQueue::shared(); }

    // --- view -------------------------------------------------------------------------------
    // The device frame in pixels (the window size before the design resolution applies).
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size frameSize() const { return frameSize_; }
    // Exact fit: the design space is stretched onto the frame per axis.
    void setDesignResolution(Size design) { designSize_ = design; }
    Size designSize() const { return designSize_; }
    Size visibleSize() const { return designSize_; }
    void setContentScale(float s) { contentScale_ = s; }
    float contentScale() const { return contentScale_; }
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }
    // Window pixel (origin top-left) to design point (origin bottom-left).
    Vec2 frameToDesign(Vec2 pixel) const;

    // --- scenes -----------------------------------------------------------------------------
    // Runs the first scene at once.
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at the end of the current frame's timers; the old scene is destroyed
    // after the frame. A later call in the same frame wins.
    void replaceScene(std::unique_ptr<Scene> scene);
    // The same with a scene of that class, made once its files are on hand (files().sceneReady): made at
    // once when they are, else at the first frame that finds them, the running scene playing on meanwhile.
    // A later replacement of either kind wins.
    using SceneFactory = std::function<std::unique_ptr<Scene>()>;
    void replaceScene(const std::string& sceneClass, SceneFactory create);
    // The class a replacement waits for the files of, or "".
    const std::string& waitingForScene() const { return waitingClass_; }
    Scene* runningScene() const { return running_.get(); }
    // Destroys `node` after the frame's callbacks (used by removeFromParent).
    void deferDestroy(std::unique_ptr<Node> node);

    // --- input (queued by hosts, delivered in the next frame, in order) --------------------
    void queueTouch(TouchPhase phase, Vec2 designPoint, int id = 0);
    void queueKey(KeyCode key, bool pressed);
    // Fingers now down, in the order they touched.
    const std::vector<Touch>& touches() const { return activeTouches_; }

    // --- frames -----------------------------------------------------------------------------
    // Runs one frame of kFrameSeconds.
    void tick();
    uint64_t frameCount() const { return frame_; }
    // Seconds of game time since start (frameCount / 60).
    double elapsedSeconds() const { return double(frame_) * kFrameSeconds; }
    // When on, tick() renders the running scene to the screen target at the end of the frame.
    void setRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    // Renders the running scene now into the screen target (frame size in pixels).
    void render();
    // Renders unless the picture would be the same as the last one drawn (and `force` is off); whether
    // it drew.
    bool renderIfChanged(bool force = false);

    // Called when the process goes to the background or comes back (hosts forward these).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    ~Director();

private:
    Director();
    bool applyPendingScene();  // whether a scene was replaced
    void deliverInput();
    void stepActions();
    void emptyGraveyard();
    void dropScenes();
    friend struct DirectorHolder;

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Renderer> renderer_;
    Files files_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;

    Size frameSize_{640, 1136};
    Size designSize_{640, 1136};
    float contentScale_ = 1;
    double frameInterval_ = kFrameSeconds;

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    std::string waitingClass_;
    SceneFactory waitingCreate_ = nullptr;
    std::vector<std::unique_ptr<Node>> graveyard_;

    struct QueuedInput {
        bool isKey;
        TouchPhase phase;
        Vec2 point;
        int id;
        KeyCode key;
        bool pressed;
    };
    std::vector<QueuedInput> input_;
    std::vector<Touch> activeTouches_;
    // stepActions' walk, kept to reuse its storage frame after frame.
    std::vector<Node*> withActions_, walk_;

    uint64_t frame_ = 0;
    bool renderEveryFrame_ = false;
    bool paused_ = false;
};

}  // namespace engine
