// The host's native callbacks by name. Work that touches the game is posted to the main-thread queue
// and applied at the start of the next frame; identifier look-ups answer at once (they read constants).
#include "app/HostCallbacks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "ads/AdNetwork.h"
#include "bridge/NativeBridge.h"
#include "platform/MainThreadQueue.h"

namespace {

using Numbers = std::vector<double>;

struct Callback {
    const char* name;
    int arity;                                 // how many numeric arguments it takes
    std::function<void(const Numbers&)> work;  // applied on the main thread
    std::string (*answer)();                   // callbacks that return a string to the host
};

AdNetwork& ads() { return *AdNetwork::getInstance(); }

// An int parameter from the host's number, clamped so that a wild value cannot overflow the conversion.
int toInt(double v) { return int(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); }

const std::vector<Callback>& table() {
    static const std::vector<Callback> rows = {
        {"soundOn", 0, [](const Numbers&) { NativeBridge::getInstance(); NativeBridge::SoundOn(); }, nullptr},
        {"soundOff", 0, [](const Numbers&) { NativeBridge::getInstance(); NativeBridge::SoundOff(); }, nullptr},
        {"bannerAdScaleGet", 2, [](const Numbers& a) { ads().bannerAdScaleGet(toInt(a[0]), float(a[1])); }, nullptr},
        {"admobAdReceive", 1, [](const Numbers& a) { ads().admobAdReceive(float(a[0])); }, nullptr},
        {"adViewWillPresentScreen", 1, [](const Numbers& a) { ads().adViewWillPresentScreen(float(a[0])); },
         nullptr},
        {"adViewDidDismissScreen", 1, [](const Numbers& a) { ads().adViewDidDismissScreen(float(a[0])); },
         nullptr},
        {"bannerAdScaleFaild", 0, [](const Numbers&) { ads().bannerAdScaleFaild(); }, nullptr},
        {"bannerAdNotShow", 0, [](const Numbers&) { ads().bannerAdNotShow(); }, nullptr},
        {"rewardAdShowDone", 0, [](const Numbers&) { ads().rewardAdShowDone(); }, nullptr},
        {"rewardAdShowFailed", 0, [](const Numbers&) { ads().rewardAdShowFailed(); }, nullptr},
        {"fulladCloseAnroid", 0, [](const Numbers&) { ads().fulladCloseAnroid(); }, nullptr},
        {"openadCloseAnroid", 0, [](const Numbers&) { ads().openadCloseAnroid(); }, nullptr},
        {"applovinIdSet", 0, nullptr, &AdNetwork::applovinIdSet},
        {"startAppIdSet", 0, nullptr, &AdNetwork::startAppIdSet},
        {"ironSourceIdSet", 0, nullptr, &AdNetwork::ironSourceIdSet},
        {"firebaseid", 0, nullptr, &AdNetwork::firebaseid},
        {"firebasename", 0, nullptr, &AdNetwork::firebasename},
        {"firebasetype", 0, nullptr, &AdNetwork::firebasetype},
    };
    return rows;
}

const Callback* find(const std::string& name) {
    for (const Callback& c : table())
        if (name == c.name) return &c;
    return nullptr;
}

// Ints and floats both fit a numeric parameter (the host's float kinds arrive as either); a number that is
// not finite fits nothing.
std::optional<Numbers> numbers(const HostArgs& args) {
    Numbers out;
    for (const HostValue& v : args) {
        if (const int32_t* i = std::get_if<int32_t>(&v))
            out.push_back(*i);
        else if (const double* d = std::get_if<double>(&v); d && std::isfinite(*d))
            out.push_back(*d);
        else
            return std::nullopt;
    }
    return out;
}

}  // namespace

bool invokeHostCallback(const std::string& name, const HostArgs& args, HostValue& result) {
    result = std::monostate{};
    const Callback* c = find(name);
    if (!c) return false;
    std::optional<Numbers> values = numbers(args);
    if (!values || int(values->size()) != c->arity) return false;
    if (c->answer) {
        result = c->answer();
        return true;
    }
    // Straight to the shared queue: this may run on any thread, while the director is being replaced.
    engine::MainThreadQueue::shared().post([work = c->work, v = std::move(*values)] { work(v); });
    return true;
}

bool invokeHostCallback(const std::string& name, const HostArgs& args) {
    HostValue ignored;
    return invokeHostCallback(name, args, ignored);
}

std::vector<std::string> hostCallbackNames() {
    std::vector<std::string> names;
    for (const Callback& c : table()) names.emplace_back(c.name);
    std::sort(names.begin(), names.end());
    return names;
}
