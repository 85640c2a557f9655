#pragma once
// Every settings-store key the game reads or writes, defined once. They are spelled exactly as stored,
// misspellings included: stores on players' phones and the host activity already use these names.
#include <string>

namespace keys {

// First launch and start-up.
inline constexpr const char* kFirstLaunchDone = "isGameLaunchFirstTime1";
inline constexpr const char* kAdSpacingStarted = "isGameLaunchFirstTime";
inline constexpr const char* kPlayFirstTime = "isGamePlayFirstTime";
inline constexpr const char* kPlayFirstTimeStart = "isGamePlayFirstTimeStart";
inline constexpr const char* kSpinEnable = "isSpinEnable";
inline constexpr const char* kPreviousDate = "PrvDate";

// Audio switches and volumes.
inline constexpr const char* kMusicOn = "isMusicOn";
inline constexpr const char* kSoundOn = "isSoundOn";
inline constexpr const char* kMusicVolume = "MusicSound";
inline constexpr const char* kEffectsVolume = "SFXSound";

// The rate prompt: true once the player has rated.
inline constexpr const char* kRated = "IsRivewDone";

// Ads: the pause timer (decimal strings, so 64-bit milliseconds survive), pacing, the banner squeeze and
// the rewarded-video flag.
inline constexpr const char* kAdmobEnable = "isAdmobEnable";
inline constexpr const char* kNextAdmobSeconds = "nextAdmobSeconds";
inline constexpr const char* kNextAdmobTime = "nextAdmobTime";
inline constexpr const char* kAdCounter = "AdCounter";
inline constexpr const char* kAdDisplayTime = "AdDisplayTime";
inline constexpr const char* kOpenAdCounter = "OpenAdCounter";
inline constexpr const char* kOpenAdDisplayTime = "OpenAdDisplayTime";
inline constexpr const char* kAdScale = "AdScale";
inline constexpr const char* kVideoCompleted = "IsVideoComplated";

// The three network sequences: how many names are stored, the version they were stored under, and the
// name at each 0-based position (printf format).
struct SequenceKeys {
    const char* count;
    const char* version;
    const char* name;
};
inline constexpr SequenceKeys kBannerSequence{"BannerAdUserDefalt", "BVirsionCode", "bannerAd_%d"};
inline constexpr SequenceKeys kFullSequence{"FullAdUserDefalt", "FVirsionCode", "FullAd_%d"};
inline constexpr SequenceKeys kRewardSequence{"RewardAdUserDefalt", "RVirsionCode", "RewardAd_%d"};

// Unlock keys: a level (true once unlocked) and an item of a dressing category (category, 1-based number;
// true once free or bought with a video).
inline constexpr const char* kLevelLockFormat = "Level_Lock_%d";
inline constexpr const char* kMakeupItemFormat = "Makeup_Ad_%d_%d";
inline constexpr const char* kDressupItemFormat = "Dressup_Ad_%d_%d";
inline constexpr const char* kGarmentItemFormat = "Garment_Ad_%d_%d";

std::string levelLock(int level);
std::string itemLock(const char* itemFormat, int category, int number);
std::string sequenceName(const SequenceKeys& sequence, int position);

}  // namespace keys
