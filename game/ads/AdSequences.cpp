// The three network sequences and the waterfalls that walk them.
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"

namespace {

// The only stored version accepted; anything else is replaced by the defaults.
constexpr int kSequenceVersion = 31;

struct SequenceKeys {
    const keys::SequenceKeys& keys;
    std::vector<std::string>* list;
    std::vector<std::string> defaults;
};

const SequenceKeys& bannerKeys() {
    static const SequenceKeys s{keys::kBannerSequence, &BannerAd, {"APPLOVIN", "FACEBOOK", "IRONSOURCE", "STARTAPP"}};
    return s;
}

const SequenceKeys& fullKeys() {
    static const SequenceKeys s{
        keys::kFullSequence, &FullAd, {"APPLOVIN", "UNITY", "FACEBOOK", "IRONSOURCE", "STARTAPP"}};
    return s;
}

const SequenceKeys& rewardKeys() {
    static const SequenceKeys s{
        keys::kRewardSequence, &RewardAd, {"APPLOVIN", "UNITY", "STARTAPP", "FACEBOOK", "IRONSOURCE"}};
    return s;
}

void buildSequence(const SequenceKeys& seq) {
    engine::SettingsStore& store = engine::Director::get().store();
    if (NativeBridge::GetUserDefaultInt(seq.keys.count) >= 1 &&
        NativeBridge::GetUserDefaultInt(seq.keys.version) == kSequenceVersion) {
        // The count is read again at every step; a count beyond the stored names stops where they end.
        for (int i = 0; i < NativeBridge::GetUserDefaultInt(seq.keys.count); ++i) {
            const std::string key = keys::sequenceName(seq.keys, i);
            if (!store.has(key)) break;
            seq.list->push_back(NativeBridge::GetUserDefaultString(key));
        }
        return;
    }
    seq.list->insert(seq.list->end(), seq.defaults.begin(), seq.defaults.end());
    // One batch: one sync for the whole sequence, and a kill part-way leaves none of it.
    engine::SettingsBatch batch(store);
    for (size_t i = 0; i < seq.list->size(); ++i)
        NativeBridge::SetUserDefaultString(keys::sequenceName(seq.keys, int(i)), (*seq.list)[i]);
    NativeBridge::SetUserDefaultInt(seq.keys.count, int(seq.list->size()));
    NativeBridge::SetUserDefaultInt(seq.keys.version, kSequenceVersion);
    batch.commit();
}

// One network of a waterfall: a void show ends the chain; a boolean one ends it only when it showed.
struct Step {
    const char* network;
    void (AdNetwork::*showVoid)();
    bool (AdNetwork::*showBool)();
};

const Step kBannerSteps[] = {
    {"ADMOB", &AdNetwork::showAdMobBannerAd, nullptr},
    {"APPLOVIN", &AdNetwork::DisplayAppLovinBennerAd, nullptr},
    {"STARTAPP", &AdNetwork::DisplayStartAppBennerAd, nullptr},
    {"FACEBOOK", &AdNetwork::DisplayFacebookBennerAd, nullptr},
    {"IRONSOURCE", &AdNetwork::ShowIronSourceBennerAd, nullptr},
};

const Step kFullSteps[] = {
    {"ADMOB", &AdNetwork::showAdMobFullAd, nullptr},          {"UNITY", &AdNetwork::showUnityFullAd, nullptr},
    {"APPLOVIN", nullptr, &AdNetwork::DisplayAppLovinFullAd}, {"STARTAPP", nullptr, &AdNetwork::DisplayStartAppFullAd},
    {"FACEBOOK", nullptr, &AdNetwork::DisplayFacebookFullAd}, {"IRONSOURCE", nullptr, &AdNetwork::ShowIronSourceFullAd},
};

const Step kRewardSteps[] = {
    {"ADMOB", &AdNetwork::showAdMobRewardAd, nullptr},
    {"UNITY", &AdNetwork::showUnityRewardAd, nullptr},
    {"APPLOVIN", nullptr, &AdNetwork::DisplayAppLovinRewardAd},
    {"STARTAPP", nullptr, &AdNetwork::DisplayStartAppRewardAd},
    {"FACEBOOK", nullptr, &AdNetwork::DisplayFacebookRewardAd},
    {"IRONSOURCE", nullptr, &AdNetwork::ShowIronSourceRewardAd},
};

template <size_t N>
const Step* findStep(const Step (&steps)[N], const std::string& network) {
    for (const Step& s : steps)
        if (network == s.network) return &s;
    return nullptr;
}

void clearVideoFlag() { NativeBridge::SetUserDefaultBool(keys::kVideoCompleted, false); }

// Walks `list` from `index` until a network shows, the list ends, or a name is unknown.
template <size_t N>
void runWaterfall(AdNetwork& ads, const std::vector<std::string>& list, uint64_t& index, const Step (&steps)[N],
                  void (*beforeEachStep)(), void (*whenExhausted)()) {
    for (;;) {
        if (index >= list.size()) {
            if (whenExhausted) whenExhausted();
            return;
        }
        if (beforeEachStep) beforeEachStep();
        const Step* step = findStep(steps, list[index++]);
        if (!step) return;
        if (step->showVoid) {
            (ads.*step->showVoid)();
            return;
        }
        if ((ads.*step->showBool)()) return;
    }
}

}  // namespace

void AdNetwork::BennerAdSetSequence() { buildSequence(bannerKeys()); }
void AdNetwork::FullAdSetSequence() { buildSequence(fullKeys()); }
void AdNetwork::RewardAdSetSequence() { buildSequence(rewardKeys()); }

void AdNetwork::BannerAdGetSequence() { runWaterfall(*this, BannerAd, banner_Index, kBannerSteps, nullptr, nullptr); }

void AdNetwork::FullAdGetSequence() { runWaterfall(*this, FullAd, full_Index, kFullSteps, nullptr, nullptr); }

void AdNetwork::RewardAdGetSequence() {
    // An exhausted list shows nothing and leaves the flag false.
    runWaterfall(*this, RewardAd, reward_Index, kRewardSteps, &clearVideoFlag, &clearVideoFlag);
}
