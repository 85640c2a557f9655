package app.bride;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// A stand-in of the phone's host activity for the JVM tests: every static method the game calls records
// its call (name, arguments, calling thread) and answers as the test sets it. Some are left out on
// purpose: the banner of Facebook (a void method) and the rewarded video of AppLovin (a boolean one).
public final class HostActivity {
    public static final class Call {
        public final String name;
        public final List<Object> args;
        public final String thread;

        Call(String name, Object[] args) {
            this.name = name;
            this.args = List.of(args);
            this.thread = Thread.currentThread().getName();
        }

        @Override
        public String toString() { return name + args + "@" + thread; }
    }

    private static final List<Call> calls = new ArrayList<>();
    // Sound and link calls are kept apart: they come between the ad calls the tests check in order.
    private static final List<Call> media = new ArrayList<>();
    private static final Map<String, Boolean> answers = new HashMap<>();

    private HostActivity() {}

    // --- what the tests use ---------------------------------------------------------------
    public static synchronized List<Call> takeCalls() {
        List<Call> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    public static synchronized List<Call> takeMediaCalls() {
        List<Call> out = new ArrayList<>(media);
        media.clear();
        return out;
    }

    // What a boolean method answers from now on (false until set).
    public static synchronized void answer(String method, boolean value) { answers.put(method, value); }

    private static synchronized void record(String name, Object... args) {
        (name.startsWith("audio") || name.equals("openUrl") ? media : calls).add(new Call(name, args));
    }

    private static synchronized boolean recordBool(String name, Object... args) {
        record(name, args);
        return answers.getOrDefault(name, false);
    }

    // --- natives of the library -----------------------------------------------------------
    public static native void nativeInit(String assetRoot, String storePath);
    public static native void nativeSurface(int width, int height);
    public static native void nativeFrame(double seconds);
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativeBack();
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeContextCreated();
    public static native void nativeTrimMemory(int level);

    public static native void soundOn();
    public static native void soundOff();
    public static native void bannerAdScaleGet(int which, float height);
    public static native void admobAdReceive(float kind);
    public static native void adViewWillPresentScreen(float kind);
    public static native void adViewDidDismissScreen(float kind);
    public static native void bannerAdScaleFaild();
    public static native void bannerAdNotShow();
    public static native void rewardAdShowDone();
    public static native void rewardAdShowFailed();
    public static native void fulladCloseAnroid();
    public static native void openadCloseAnroid();
    public static native String applovinIdSet();
    public static native String startAppIdSet();
    public static native String ironSourceIdSet();
    public static native String firebaseid();
    public static native String firebasename();
    public static native String firebasetype();

    // --- the host's own static methods, as the game calls them --------------------------------
    public static boolean NetworkisConnected() { return recordBool("NetworkisConnected"); }
    public static void AlertDialougeBox(int code) { record("AlertDialougeBox", code); }
    public static void QuitGame(int code) { record("QuitGame", code); }
    public static void displayCurrencyInfoForLocale(int code) { record("displayCurrencyInfoForLocale", code); }
    public static void callShare(String path) { record("callShare", path); }
    public static void ShareGameLink(String text) { record("ShareGameLink", text); }
    public static void SaveImageToGallery(String path) { record("SaveImageToGallery", path); }

    public static void IntAllAds() { record("IntAllAds"); }
    public static void LoadAllAds() { record("LoadAllAds"); }
    public static void showBannerAd() { record("showBannerAd"); }
    public static void hideBannerAd() { record("hideBannerAd"); }
    public static void displayAppLovinBennerAd() { record("displayAppLovinBennerAd"); }
    public static void hideBannerAppLovin() { record("hideBannerAppLovin"); }
    public static void showStartAppBannerAds() { record("showStartAppBannerAds"); }
    public static void displayIronSourceBannerAd() { record("displayIronSourceBannerAd"); }
    public static void HideIronSourceBennerAd() { record("HideIronSourceBennerAd"); }
    public static void showUnityBannerAd() { record("showUnityBannerAd"); }
    public static void hideUnityBannerAd() { record("hideUnityBannerAd"); }
    public static void showinterstitialAd() { record("showinterstitialAd"); }
    public static boolean displayAppLovinFullAd() { return recordBool("displayAppLovinFullAd"); }
    public static boolean displayStartAppFullAd() { return recordBool("displayStartAppFullAd"); }
    public static boolean displayFacebookFullAd() { return recordBool("displayFacebookFullAd"); }
    public static boolean displayIronSourceFullAd() { return recordBool("displayIronSourceFullAd"); }
    public static void ShowFullUnityAds() { record("ShowFullUnityAds"); }
    public static void showRewardedAd() { record("showRewardedAd"); }
    public static boolean displayStartAppRewardAd() { return recordBool("displayStartAppRewardAd"); }
    public static boolean displayFacebookRewardAd() { return recordBool("displayFacebookRewardAd"); }
    public static boolean displayIronSourceRewardAd() { return recordBool("displayIronSourceRewardAd"); }
    public static void ShowrewardUnityAds() { record("ShowrewardUnityAds"); }
    public static void showAdIfAvailable() { record("showAdIfAvailable"); }
    public static void FireBaseStutus() { record("FireBaseStutus"); }

    // Sound and links. Effect ids count from 1 (0 is "not played").
    private static int lastEffect = 0;
    public static void audioPlayMusic(String file, boolean loop) { record("audioPlayMusic", file, loop); }
    public static void audioStopMusic() { record("audioStopMusic"); }
    public static void audioSetMusicVolume(float volume) { record("audioSetMusicVolume", volume); }
    public static synchronized int audioPlayEffect(String file, boolean loop, float pitch, float pan, float gain) {
        record("audioPlayEffect", file, loop, pitch, pan, gain);
        return ++lastEffect;
    }
    public static void audioStopEffect(int id) { record("audioStopEffect", id); }
    public static void audioStopAllEffects() { record("audioStopAllEffects"); }
    public static void audioSetEffectsVolume(float volume) { record("audioSetEffectsVolume", volume); }
    public static void audioPauseAll() { record("audioPauseAll"); }
    public static void audioResumeAll() { record("audioResumeAll"); }
    public static boolean openUrl(String url) {
        return recordBool("openUrl", url);
    }

    // For the JNI layer's own tests: a string there and back, and a method that throws.
    public static String echo(String text) {
        record("echo", text);
        return text + "|" + text.length();
    }

    public static boolean fails() {
        record("fails");
        throw new IllegalStateException("the host failed");
    }

    public static int sum(int a, float b, double c, boolean d) {
        record("sum", a, b, c, d);
        return a + (int) b + (int) c + (d ? 1000 : 0);
    }
}
