// libFuzzer entry: the strings a store hands the game at start-up (the three ad sequences with their
// counts and versions, the AdMob pause times), then a start, a few frames and the ad waterfalls.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "app/HostCallbacks.h"
#include "app/Runtime.h"
#include "core/StoreKeys.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "common/RecordingHost.h"

namespace {

// Splits the input at newlines; missing fields read as empty.
struct Fields {
    Fields(const uint8_t* data, size_t size) {
        std::string text(reinterpret_cast<const char*>(data), size), field;
        for (char c : text) {
            if (c == '\n') {
                parts.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        parts.push_back(field);
    }
    std::string next() { return at < parts.size() ? parts[at++] : std::string(); }
    int small() {  // a count or version: the first byte of the next field, so 31 and 0..8 come up often
        const std::string f = next();
        return f.empty() ? 0 : int(uint8_t(f[0])) % 40;
    }
    std::vector<std::string> parts;
    size_t at = 0;
};

void storeSequence(engine::SettingsStore& store, const keys::SequenceKeys& seq, Fields& in) {
    const int count = in.small();
    store.setInt(seq.count, count);
    store.setInt(seq.version, in.small() == 0 ? 31 : in.small());
    for (int i = 0; i < count; ++i) {
        char key[64];
        std::snprintf(key, sizeof key, seq.name, i);
        store.setString(key, in.next());
    }
}

RuntimeServices servicesWith(std::unique_ptr<engine::SettingsStore> store, RecordingHost& host) {
    RuntimeServices services;
    services.store = std::move(store);
    services.renderer = std::make_unique<engine::Renderer>(engine::makeNullBackend());
    services.host = &host;
    return services;
}

// A returning player's store: the strings under test reach the game as such a store hands them over,
// and the first launch's defaults (which would overwrite them, and take most of the time) are not
// written for every input. Keys it lacks read as their defaults.
std::unique_ptr<engine::SettingsStore> launchedStore() {
    auto store = engine::makeMemoryStore();
    store->setBool(keys::kFirstLaunchDone, true);
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // missing assets, ad log lines: kept for this input only
    static RecordingHost host;
    Fields in(data, size);
    auto store = launchedStore();
    store->setString(keys::kNextAdmobSeconds, in.next());
    store->setString(keys::kNextAdmobTime, in.next());
    store->setBool(keys::kAdmobEnable, in.small() % 2 == 1);
    for (const keys::SequenceKeys* seq : {&keys::kBannerSequence, &keys::kFullSequence, &keys::kRewardSequence})
        storeSequence(*store, *seq, in);

    Runtime runtime;
    std::string error;
    if (!runtime.start(servicesWith(std::move(store), host), error)) __builtin_trap();
    for (int frame = 0; frame < 5; ++frame) runtime.step();
    AdNetwork& ads = *AdNetwork::getInstance();
    ads.BannerAdsShow();
    // Walk each waterfall past its end, as failing networks would.
    for (int step = 0; step < 8; ++step) {
        invokeHostCallback("bannerAdNotShow", {});
        invokeHostCallback("rewardAdShowFailed", {});
        runtime.step();
    }
    runtime.stop();
    host.takeCalls();
    return 0;
}
