// The three network sequences and the waterfalls that walk them.
#include <cstdio>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "app/Globals.h"
#include "bridge/NativeBridge.h"
#include "scene/Director.h"

namespace {

// The only stored version accepted; anything else is replaced by the defaults.
constexpr int kSequenceVersion = 31;

struct SequenceSpec {
    const char* countKey;
    const char* versionKey;
    const char* nameKey;  // printf format, %d = 0-based position
    std::vector<std::string>* list;
    std::vector<std::string> defaults;
};

const SequenceSpec& bannerSpec() {
    static const SequenceSpec s{"BannerAdUserDefalt", "BVirsionCode", "bannerAd_%d", &BannerAd,
                                {"APPLOVIN", "FACEBOOK", "IRONSOURCE", "STARTAPP"}};
    return s;
}

const SequenceSpec& fullSpec() {
    static const SequenceSpec s{"FullAdUserDefalt", "FVirsionCode", "FullAd_%d", &FullAd,
                                {"APPLOVIN", "UNITY", "FACEBOOK", "IRONSOURCE", "STARTAPP"}};
    return s;
}

const SequenceSpec& rewardSpec() {
    static const SequenceSpec s{"RewardAdUserDefalt", "RVirsionCode", "RewardAd_%d", &RewardAd,
                                {"APPLOVIN", "UNITY", "STARTAPP", "FACEBOOK", "IRONSOURCE"}};
    return s;
}

std::string nameKey(const SequenceSpec& spec, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, spec.nameKey, i);
    return buf;
}

void buildSequence(const SequenceSpec& spec) {
    const engine::SettingsStore& store = engine::Director::get().store();
    if (NativeBridge::GetUserDefaultInt(spec.countKey) >= 1 &&
        NativeBridge::GetUserDefaultInt(spec.versionKey) == kSequenceVersion) {
        // The count is read again at every step; a count beyond the stored names stops where they end.
        for (int i = 0; i < NativeBridge::GetUserDefaultInt(spec.countKey); ++i) {
            const std::string key = nameKey(spec, i);
            if (!store.has(key)) break;
            spec.list->push_back(NativeBridge::GetUserDefaultString(key));
        }
        return;
    }
    spec.list->insert(spec.list->end(), spec.defaults.begin(), spec.defaults.end());
    // Names first, count and version last: a kill in between leaves a store that is rebuilt next time.
    for (size_t i = 0; i < spec.list->size(); ++i)
        NativeBridge::SetUserDefaultString(nameKey(spec, int(i)), (*spec.list)[i]);
    NativeBridge::SetUserDefaultInt(spec.countKey, int(spec.list->size()));
    NativeBridge::SetUserDefaultInt(spec.versionKey, kSequenceVersion);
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
    {"ADMOB", &AdNetwork::showAdMobFullAd, nullptr},
    {"UNITY", &AdNetwork::showUnityFullAd, nullptr},
    {"APPLOVIN", nullptr, &AdNetwork::DisplayAppLovinFullAd},
    {"STARTAPP", nullptr, &AdNetwork::DisplayStartAppFullAd},
    {"FACEBOOK", nullptr, &AdNetwork::DisplayFacebookFullAd},
    {"IRONSOURCE", nullptr, &AdNetwork::ShowIronSourceFullAd},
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

void clearVideoFlag() { NativeBridge::SetUserDefaultBool("IsVideoComplated", false); }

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

void AdNetwork::BennerAdSetSequence() { buildSequence(bannerSpec()); }
void AdNetwork::FullAdSetSequence() { buildSequence(fullSpec()); }
void AdNetwork::RewardAdSetSequence() { buildSequence(rewardSpec()); }

void AdNetwork::BannerAdGetSequence() { runWaterfall(*this, BannerAd, banner_Index, kBannerSteps, nullptr, nullptr); }

void AdNetwork::FullAdGetSequence() { runWaterfall(*this, FullAd, full_Index, kFullSteps, nullptr, nullptr); }

void AdNetwork::RewardAdGetSequence() {
    // An exhausted list shows nothing and leaves the flag false.
    runWaterfall(*this, RewardAd, reward_Index, kRewardSteps, &clearVideoFlag, &clearVideoFlag);
}
