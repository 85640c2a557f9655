#pragma once
// The game's global state: plain variables that live for one run and are never persisted.
// Every access happens on the main thread, but for the analytics strings (see their lock).
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/Math.h"
#include "scene/Scene.h"

// Screen metrics and the design mapping.
extern engine::Size screenSize;
extern engine::Size CurscreenSize;

// Audio switches and volumes.
extern bool isMusicOn;
extern bool isSoundOn;
extern float MusicSound;
extern float SFXSound;

// Navigation.
extern int LevelRateCount;
extern bool Ismain;
extern bool isPopupOpen;

// The AdMob banner pause.
extern bool isAdmobEnable;
extern bool isAdmobTimerStart;
extern int64_t nextAdmobSeconds;
extern int64_t nextAdmobTime;

// Ad mediation.
extern std::vector<std::string> BannerAd;
extern std::vector<std::string> FullAd;
extern std::vector<std::string> RewardAd;
extern int64_t AdDisplayTime;
extern int64_t AdCounter;
extern int SECOND_AFTER_AD;
extern int TapBannerAds;
extern std::string FireBaseIdString;
extern std::string FireBaseNameString;
extern std::string FireBaseTypeString;
// The host's analytics getters read the three strings above on its own threads: change them only under
// this lock, and read them under it off the main thread.
std::mutex& analyticsStringsMutex();

// Look state carried between the dress-up activities, indexed by 1-based category.
inline constexpr int kMakeUpColorCount = 15;
inline constexpr int kDressUpColorCount = 15;
inline constexpr int kGarmentColorCount = 20;
inline constexpr int kGarmentItemCount = 20;
extern float MakeUpItemColor[kMakeUpColorCount];
extern float DressUpItemColor[kDressUpColorCount];
extern float GarmentViewColor[kGarmentColorCount];
extern int Garment_Item[kGarmentItemCount];
extern int Eyeball_count, EyeLash_Count, EyeBrow_Count, Lip_Count;
extern int Blush_count, eyeShadow_Count, Hair_Count;
extern int Saree_count, Shoes_count, Barslat_Count;

// Design mapping: a design point placed in the current screen space.
engine::Vec2 designPoint(float x, float y);
// The two-axis scale of fitted sprites.
engine::Vec2 designFitScale();
// The single design scale, (fx + fy) / 2.
float designScale();

// Puts every global back to its value at load (tests, and a restarted driver).
void resetGlobals();
// Every global by its name with its value; sizes as name.width / name.height, arrays and lists as name[i]
// (the C index, so a 1-based category c is name[c]).
void describeGlobals(engine::StateList& out);
