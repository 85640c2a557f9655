#include "sim/Finisher.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/ActivityFrame.h"
#include "sim/MonkeyChecks.h"

namespace sim {
namespace {

engine::Director& director() { return engine::Director::get(); }

const ActivityFrame* runningActivity() {
    const engine::Scene* scene = director().runningScene();
    return scene ? dynamic_cast<const ActivityFrame*>(scene->mainLayer()) : nullptr;
}

int64_t framesOf(double seconds) { return std::max<int64_t>(1, std::llround(seconds * 60)); }

Command command(Op op, engine::Vec2 at = {}, int64_t count = 0) {
    Command c;
    c.op = op, c.from = at, c.count = count;
    return c;
}

// One touch event and the frame that delivers it.
void touch(SimDriver& driver, Op op, engine::Vec2 at) {
    driver.execute(command(op, at));
    driver.execute(command(Op::Frames, {}, 1));
}

// The scene and its plain state where the finisher gave up.
std::string describeStuck() {
    engine::StateList state;
    if (const ActivityFrame* a = runningActivity()) a->describeState(state);
    std::string text = runningSceneClass();
    for (const auto& [name, value] : state) {
        text += " " + name + "=";
        std::visit(
            [&text](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    text += v;
                else
                    text += std::to_string(v);
            },
            value);
    }
    return text;
}

}  // namespace

FinishResult runFinisher(SimDriver& driver, double limitSeconds, const std::function<bool()>& provenHere) {
    FinishResult r;
    r.scene = runningSceneClass();
    if (!runningActivity()) return r;
    const double start = director().elapsedSeconds();
    // A finger still down (a stroke cut short) is lifted first, where it is.
    if (driver.fingerDown()) touch(driver, Op::Up, driver.lastTouch());

    // Done shown or a finished panel activity: the level screen that follows is a finish.
    bool finishing = false;
    while (director().elapsedSeconds() - start < limitSeconds) {
        const ActivityFrame* activity = runningActivity();
        if (!activity) break;
        if (provenHere && provenHere()) {
            r.end = FinishEnd::Finished;
            r.seconds = director().elapsedSeconds() - start;
            return r;
        }
        const kit::Gesture g = activity->nextPlay();
        const engine::Sprite* done = activity->doneButton();
        if ((done && done->isVisible() && activity->frameRow().unlocksLevel != 0) || activity->leavesByPanel())
            finishing = true;
        if (!g.path.empty()) {
            ++r.touches;
            touch(driver, Op::Down, g.path.front());
            for (size_t i = 1; i < g.path.size(); ++i) touch(driver, Op::Move, g.path[i]);
            touch(driver, Op::Up, g.path.back());
        }
        driver.execute(command(Op::Frames, {}, framesOf(g.settle)));
    }
    r.seconds = director().elapsedSeconds() - start;
    if (runningActivity()) {
        r.end = FinishEnd::Stuck;
        r.stuckIn = describeStuck();
    } else {
        // Only its own Done or the panel's level button leave an activity the finisher plays; another way out
        // was already under way when it began (the level button pressed, a Done timer running).
        r.end = finishing && runningSceneClass() == "Level_Screen" ? FinishEnd::Finished : FinishEnd::Left;
    }
    return r;
}

bool activityRunning() { return runningActivity() != nullptr; }

nlohmann::json finishJson(const FinishResult& r) {
    return {{"finish", r.end == FinishEnd::Finished},
            {"scene", r.scene},
            {"seconds", std::round(r.seconds * 100) / 100},
            {"touches", r.touches}};
}

}  // namespace sim
