#pragma once
// The game's one gateway to the platform outside the engine: typed settings, time and date helpers,
// the AdMob pause timer, the banner squeeze of the running scene, muting and the host's static methods.
// Everything runs on the main thread.
#include <cstdint>
#include <string>

#include "scene/Layer.h"

class NativeBridge : public engine::Layer {
public:
    // The process-wide instance, created on first use and never released.
    static NativeBridge* getInstance();
    // Drops the instance so that the next use creates a fresh one (tests).
    static void resetInstance();
    bool init() { return true; }
    const char* className() const override { return "NativeBridge"; }

    // --- settings store: every write is flushed at once ---------------------------------------
    static void SetUserDefaultInt(const std::string& key, int value);
    static void SetUserDefaultBool(const std::string& key, bool value);
    static void SetUserDefaultFloat(const std::string& key, float value);
    static void SetUserDefaultString(const std::string& key, const std::string& value);
    static int GetUserDefaultInt(const std::string& key);
    static bool GetUserDefaultBool(const std::string& key);
    static float GetUserDefaultFloat(const std::string& key);
    static std::string GetUserDefaultString(const std::string& key);

    // --- time and date, on the engine's clock -------------------------------------------------
    // Today's local date as DDMMYYYY.
    static int getDate();
    // Milliseconds since the Unix epoch.
    static int64_t getCurrentTime();
    // Hours to milliseconds in single precision, truncated.
    static int64_t getHoursToMilisecond(float hours);
    static int64_t getHtoMS(float hours);
    // Milliseconds since local midnight, in single precision.
    static int64_t CurrentTimeHtoMS();
    // Hours left of a day after `ms`.
    static int GetLost(int64_t ms);
    // "HH:MM:SS".
    static std::string GetStoH(int64_t ms);
    static std::string getSecondsToHouresReward(int64_t ms);
    // "HH:MM".
    static std::string getSecondsToHoures1(int64_t ms);
    // "MM:SS".
    static std::string getSecondsToHoures(int64_t ms);
    // Always empty.
    static std::string EventGetStoH(int64_t ms, int kind);
    // Days between two DDMMYYYY dates counting 30-day months; -1 when `cur` lies in an earlier year.
    static int getDateDiffrent(int prev, int cur);
    static bool GetCompareString(const std::string& a, const std::string& b);

    // --- the AdMob pause timer, persisted as decimal strings -----------------------------------
    // Starts a pause of `hours` from now.
    static void startSpinTimer(float hours);
    // Clears the pause and stores both keys as "0".
    static void stopSpinTimer();
    static void stopSpinTimer(int, int, int);
    static void startSpinTimer1(float, int, int, int);
    static void addSpinTimerHours(float);

    // --- banner squeeze -----------------------------------------------------------------------
    // Stores a new vertical scale for the game and animates the running scene to it; the code is only logged.
    static void GameAdsScaleSet(float scale, int code);
    // Animates the running scene over 1 s to the stored "AdScale".
    static void resetGameAdsScale();

    // --- muting -------------------------------------------------------------------------------
    static void SoundOff();
    static void SoundOn();

    // --- host operations ----------------------------------------------------------------------
    static bool isInternetConnected();
    static void ExitGame();
    static void QuitGame();
    static void GetCurrency();
    static void ShareMenuOpen(const char* path);
    static void openShareGameLink(const char* text);
    static void SaveToImage(const std::string& path);
    static void MoreGame();
};
