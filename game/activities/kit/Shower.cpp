/*
 * Builds the timed frame sequences for a shower head and its pipe, and tests whether a release
 * meets the switch. Both sequences get their file names from frameNames and end by putting frame 1
 * back. The functions only return actions; the caller has to run them.
 */
#include "activities/kit/Shower.h"

#include "core/Globals.h"
#include "scene/Sprite.h"

using namespace engine;

namespace kit {

namespace {

constexpr const char* kPipe = "Shower_Water_Pip_Animation_%d.png";
constexpr int kPipeFirst = 2, kPipeLast = 28;
constexpr double kPipeFillFrame = 0.02;
constexpr int kPipeLoop[] = {26, 27, 28};
constexpr double kPipeLoopFrame = 0.1;
constexpr int kPipeLoops = 48;

}  // namespace

std::vector<std::string> frameNames(const char* pattern, int from, int to) {
    std::vector<std::string> list;
    const int step = from <= to ? 1 : -1;
    // The loop stops one past `to`, so both ends are included: 25 down to 2 gives 24 names, and
    // equal ends give one.
    for (int n = from; n != to + step; n += step) list.push_back(numbered(pattern, n));
    return list;
}

ActionPtr showerSwing(Sprite& head, const ShowerSwing& swing, std::function<void()> soundOn,
                      std::function<void()> done) {
    // The closing callback keeps this bare pointer, so the head must still exist when it runs.
    Sprite* h = &head;
    std::string rest = numbered(swing.pattern, 1);
    return actions::seq(
        actions::delay(swing.soundDelay), actions::callback(std::move(soundOn)),
        actions::repeat(
            actions::seq(actions::animate(frameNames(swing.pattern, swing.first, swing.last), swing.frame),
                         actions::animate(frameNames(swing.pattern, swing.backFrom, swing.first), swing.frame)),
            swing.swings),
        actions::callback([h, rest, done = std::move(done)] {
            h->setTexture(rest);
            if (done) done();
        }));
}

ActionPtr pipeFlow(Sprite& pipe) {
    Sprite* p = &pipe;
    std::vector<std::string> loop;
    for (int n : kPipeLoop) loop.push_back(numbered(kPipe, n));
    return actions::seq(actions::animate(frameNames(kPipe, kPipeFirst, kPipeLast), kPipeFillFrame),
                        actions::repeat(actions::animate(loop, kPipeLoopFrame), kPipeLoops),
                        actions::callback([p] { p->setTexture(numbered(kPipe, 1)); }));
}

bool showerTapped(Vec2 point, Rect area, Size touchSize) {
    const Vec2 fit = designFitScale();
    const Rect touch{point.x, point.y, touchSize.width * fit.x, touchSize.height * fit.y};
    const Vec2 origin = designPoint(area.origin.x, area.origin.y);
    const Rect onScreen{origin.x, origin.y, area.size.width * fit.x, area.size.height * fit.y};
    return touch.intersectsRect(onScreen);
}

}  // namespace kit
