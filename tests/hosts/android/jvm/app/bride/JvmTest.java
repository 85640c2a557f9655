package app.bride;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

// Loads libbride.so into this JVM, drives the game from Java as a phone's host activity would (frames,
// touches and the back key on one render thread, callbacks also from a second thread) and checks what
// the game asked of the host. Arguments: the asset folder and a folder for the
// run's settings store.
public final class JvmTest {
    private static final String HOST = "app/bride/HostActivity";
    private static final String TEXT = "Brautkleid ü 新娘 💍";  // two-, three- and four-byte UTF-8
    private static final double FRAME = 1.0 / 60.0;
    // The surface is half the design size, so that touches are mapped from pixels.
    private static final int WIDTH = 320, HEIGHT = 568;

    private static int passed = 0;
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAILED: " + what);
        }
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    private static List<String> names(List<HostActivity.Call> calls) {
        List<String> out = new ArrayList<>();
        for (HostActivity.Call c : calls) out.add(c.name);
        return out;
    }

    private static HostActivity.Call find(List<HostActivity.Call> calls, String name) {
        for (HostActivity.Call c : calls)
            if (c.name.equals(name)) return c;
        return null;
    }

    private static void frames(double seconds) {
        for (int i = 0; i < Math.round(seconds * 60); i++) HostActivity.nativeFrame(FRAME);
    }

    private static void tap(float x, float y) {
        HostActivity.nativeTouch(0, 0, x, y);
        frames(FRAME);
        HostActivity.nativeTouch(2, 0, x, y);
        frames(FRAME);
    }

    // Runs `work` on a thread of its own (not the render thread) and waits for it.
    private static void onOtherThread(Runnable work) throws InterruptedException {
        Thread t = new Thread(work, "callbacks");
        t.start();
        t.join();
    }

    // --- the JNI layer on its own ----------------------------------------------------------------
    private static void jniLayer() {
        HostActivity.takeCalls();
        String echo = "(Ljava/lang/String;)Ljava/lang/String;";
        String expected = "string:" + TEXT + "|" + TEXT.length();
        checkEquals(expected, Probe.call(HOST, "echo", echo, new Object[] {TEXT}, false), "string there and back");
        List<HostActivity.Call> calls = HostActivity.takeCalls();
        check(calls.size() == 1 && calls.get(0).args.get(0).equals(TEXT), "the host got the text unchanged: " + calls);

        checkEquals(expected + " (detached)", Probe.call(HOST, "echo", echo, new Object[] {TEXT}, true),
                    "a call from a thread the JVM did not know");
        calls = HostActivity.takeCalls();
        check(calls.size() == 1 && calls.get(0).thread.equals("bride-native"), "the thread was attached: " + calls);

        checkEquals("int:1117", Probe.call(HOST, "sum", "(IFDZ)I", new Object[] {7, 10.5, 100.0, true}, false),
                    "int, float, double and boolean arguments");
        checkEquals("missing", Probe.call("app/bride/NoSuchHost", "echo", echo, new Object[] {TEXT}, false),
                    "a missing class is skipped");
        checkEquals("missing (detached)", Probe.call("app/bride/NoSuchHost", "IntAllAds", "()V", new Object[0], true),
                    "a missing class is skipped on a thread of its own");
        checkEquals("missing", Probe.call(HOST, "noSuchMethod", "()Z", new Object[0], false), "a missing method");
        checkEquals("missing", Probe.call(HOST, "echo", "()Ljava/lang/String;", new Object[0], false),
                    "a method with another signature");
        checkEquals("missing", Probe.call(HOST, "echo", echo, new Object[] {7}, false), "arguments that do not fit");
        checkEquals("nothing", Probe.call(HOST, "fails", "()Z", new Object[0], false),
                    "a method that throws answers nothing");
        check(HostActivity.takeCalls().size() == 2, "only the methods that exist were called");
    }

    // --- the game through the library --------------------------------------------------------------
    private static void game(Path assets, Path scratch) throws Exception {
        Path store = scratch.resolve(TEXT).resolve("settings.db");
        Files.createDirectories(store.getParent());
        HostActivity.takeCalls();
        HostActivity.nativeInit(assets.toString(), store.toString());
        HostActivity.nativeFrame(2.0);
        check(HostActivity.takeCalls().isEmpty(), "no frame runs before the surface exists");
        // As a host's onSurfaceCreated and onSurfaceChanged.
        HostActivity.nativeContextCreated();
        HostActivity.nativeSurface(WIDTH, HEIGHT);
        check(Files.exists(store), "the store was made under the non-ASCII folder " + store);

        // Background before the splash starts the ads: no frame runs until the game is back.
        HostActivity.nativePause();
        frames(2.0);
        check(HostActivity.takeCalls().isEmpty(), "no frame runs in the background");
        HostActivity.nativeResume();
        frames(1.1);
        List<HostActivity.Call> calls = HostActivity.takeCalls();
        check(names(calls).contains("IntAllAds") && names(calls).contains("displayAppLovinBennerAd"),
              "the splash starts the ads and the banner waterfall: " + calls);
        for (HostActivity.Call c : calls) check(c.thread.equals("render"), "host called on the render thread: " + c);
        List<HostActivity.Call> media = HostActivity.takeMediaCalls();
        check(names(media).indexOf("audioPauseAll") >= 0
                  && names(media).indexOf("audioPauseAll") < names(media).indexOf("audioResumeAll"),
              "the sound is paused in the background and resumed: " + media);
        HostActivity.Call jingle = find(media, "audioPlayEffect");
        check(jingle != null && jingle.args.get(0).equals("Splash_Sound.mp3")
                  && Files.isRegularFile(assets.resolve(jingle.args.get(0).toString())),
              "the splash's jingle by its name under the asset root: " + media);
        for (HostActivity.Call c : media) check(c.thread.equals("render"), "sound on the render thread: " + c);

        // The waterfall's next network is Facebook, whose banner the host lacks: skipped, and the chain
        // ends there. Once more, and IronSource is asked. The callbacks come from another thread and are
        // applied at the next frame, on the render thread.
        onOtherThread(HostActivity::bannerAdNotShow);
        check(HostActivity.takeCalls().isEmpty(), "a callback waits for the next frame");
        frames(FRAME);
        check(HostActivity.takeCalls().isEmpty(), "the missing banner method is skipped");
        onOtherThread(HostActivity::bannerAdNotShow);
        frames(FRAME);
        calls = HostActivity.takeCalls();
        checkEquals(List.of("displayIronSourceBannerAd"), names(calls), "the next banner network");
        check(!calls.isEmpty() && calls.get(0).thread.equals("render"), "applied on the render thread: " + calls);

        // Rewarded video: AppLovin's boolean method is missing and counts as false, so Unity is asked.
        onOtherThread(HostActivity::rewardAdShowFailed);
        frames(FRAME);
        checkEquals(List.of("ShowrewardUnityAds"), names(HostActivity.takeCalls()), "a missing boolean counts false");
        HostActivity.answer("displayStartAppRewardAd", true);
        onOtherThread(HostActivity::rewardAdShowFailed);
        frames(FRAME);
        checkEquals(List.of("displayStartAppRewardAd"), names(HostActivity.takeCalls()),
                    "a boolean answering true ends the waterfall");
        onOtherThread(HostActivity::rewardAdShowDone);

        // The third AdMob banner click-through pauses AdMob banners; closing it shows AppLovin's.
        onOtherThread(() -> {
            for (int i = 0; i < 3; i++) HostActivity.adViewWillPresentScreen(1f);
        });
        frames(FRAME);
        checkEquals(List.of("hideBannerAd"), names(HostActivity.takeCalls()), "the banner tap guard");
        onOtherThread(() -> HostActivity.adViewDidDismissScreen(1f));
        frames(FRAME);
        checkEquals(List.of("displayAppLovinBennerAd"), names(HostActivity.takeCalls()), "AppLovin while paused");

        // The rest of the callbacks, from the other thread: nothing is asked of the host, nothing breaks.
        String[] answers = new String[6];
        onOtherThread(() -> {
            HostActivity.soundOff();
            HostActivity.soundOn();
            HostActivity.bannerAdScaleGet(1, 50f);
            HostActivity.bannerAdScaleGet(2, 56.8f);
            HostActivity.bannerAdScaleFaild();
            HostActivity.admobAdReceive(2f);
            HostActivity.fulladCloseAnroid();
            HostActivity.openadCloseAnroid();
            answers[0] = HostActivity.applovinIdSet();
            answers[1] = HostActivity.startAppIdSet();
            answers[2] = HostActivity.ironSourceIdSet();
            answers[3] = HostActivity.firebaseid();
            answers[4] = HostActivity.firebasename();
            answers[5] = HostActivity.firebasetype();
        });
        frames(FRAME);
        for (String a : answers) check(a != null, "identifier and analytics getters answer a string");
        checkEquals("", answers[3] + answers[4] + answers[5], "the analytics strings are empty");
        checkEquals(List.of(), names(HostActivity.takeCalls()), "callbacks that ask nothing of the host");

        // A host that breaks the rule and calls the render thread's natives from a second thread while
        // frames run: those calls are refused, and the game plays on to its title.
        Thread intruder = new Thread(() -> {
            for (int i = 0; i < 3000; i++) {
                HostActivity.nativeFrame(FRAME);
                HostActivity.nativeTouch(i % 4, 1, 10f, 10f);
                HostActivity.nativeSurface(WIDTH + i % 2, HEIGHT);
            }
        }, "intruder");
        intruder.start();
        frames(16.0);
        intruder.join();

        // The title's music, by a name under the asset root.
        HostActivity.Call music = find(HostActivity.takeMediaCalls(), "audioPlayMusic");
        check(music != null && music.args.equals(List.of("Music_Sound.mp3", true))
                  && Files.isRegularFile(assets.resolve("Music_Sound.mp3")),
              "the title's music loops: " + music);

        // The sound switch (design point 55, 55) sets both volumes to 0 through the host, and back.
        float[] volumes = new float[2];
        for (boolean on : new boolean[] {false, true}) {
            tap(55f * WIDTH / 640, HEIGHT - 55f * HEIGHT / 1136);
            frames(1.0);
            List<HostActivity.Call> switched = HostActivity.takeMediaCalls();
            HostActivity.Call m = find(switched, "audioSetMusicVolume");
            HostActivity.Call e = find(switched, "audioSetEffectsVolume");
            check(m != null && e != null, "the switch reaches both volumes: " + switched);
            if (m == null || e == null) continue;
            volumes[0] = (Float) m.args.get(0);
            volumes[1] = (Float) e.args.get(0);
            check(on ? volumes[0] > 0 && volumes[1] > 0 : volumes[0] == 0 && volumes[1] == 0,
                  "sound " + (on ? "on" : "off") + ": " + switched);
        }

        // "More games" (design point 583, 55) opens the maker's page through the host; the host's answer is
        // what the game is told.
        tap(583f * WIDTH / 640, HEIGHT - 55f * HEIGHT / 1136);
        frames(1.0);
        HostActivity.Call link = find(HostActivity.takeMediaCalls(), "openUrl");
        check(link != null && link.args.get(0).toString().startsWith("https://play.google.com/store/apps/developer"),
              "more games opens the maker's page: " + link);

        // The title screen: a tap on the share button (design point 320, 55) hands the store link over,
        // and the back key asks for the exit dialog.
        HostActivity.takeCalls();
        tap(320f * WIDTH / 640, HEIGHT - 55f * HEIGHT / 1136);
        calls = HostActivity.takeCalls();
        HostActivity.Call share = find(calls, "ShareGameLink");
        check(share != null && share.args.get(0).toString().startsWith("https://"), "share hands a link: " + calls);
        HostActivity.nativeBack();
        frames(FRAME);
        HostActivity.Call exit = find(HostActivity.takeCalls(), "AlertDialougeBox");
        check(exit != null && exit.args.equals(List.of(0)), "the back key asks for the exit dialog");

        // Into the first level (play, then level 1: the face spa). There the context is lost and made anew
        // and memory is short, at every level Android has; the game plays on: the back key leaves the spa
        // for the level screen, then the title, where it asks for the exit dialog.
        tap(305f * WIDTH / 640, HEIGHT - 763f * HEIGHT / 1136);
        frames(3.0);
        tap(320f * WIDTH / 640, HEIGHT - 805f * HEIGHT / 1136);
        frames(6.0);
        HostActivity.nativePause();
        HostActivity.nativeTrimMemory(20);
        HostActivity.nativeResume();
        HostActivity.nativeContextCreated();
        HostActivity.nativeSurface(WIDTH, HEIGHT);
        frames(1.0);
        for (int level : new int[] {5, 10, 15, 40, 60, 80}) {
            HostActivity.nativeTrimMemory(level);
            frames(FRAME);
        }
        HostActivity.takeCalls();
        for (int i = 0; i < 3; i++) {
            HostActivity.nativeBack();
            frames(3.0);
        }
        check(find(HostActivity.takeCalls(), "AlertDialougeBox") != null,
              "after the lost context and the trims the back key leads from the spa to the exit dialog");
        HostActivity.takeMediaCalls();

        // A second init replaces the game: the new one starts from its splash again. Sent to the background
        // before its surface exists, it starts there and runs no frame until it is back.
        HostActivity.nativeInit(assets.toString(), store.toString());
        frames(1.1);
        check(HostActivity.takeCalls().isEmpty(), "the first game is gone at the second init");
        HostActivity.nativePause();
        HostActivity.nativeSurface(WIDTH, HEIGHT);
        frames(2.0);
        check(HostActivity.takeCalls().isEmpty(), "a game started in the background runs no frame");
        HostActivity.nativeResume();
        frames(1.1);
        check(names(HostActivity.takeCalls()).contains("IntAllAds"), "a second init starts a fresh game");
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: JvmTest ASSET_DIR SCRATCH_DIR");
            System.exit(2);
        }
        System.loadLibrary("bride");
        jniLayer();
        Throwable[] thrown = new Throwable[1];
        // The host's render thread: every native of the game is called on it.
        Path scratch = Files.createTempDirectory(Path.of(args[1]), "jvm-");
        Thread render = new Thread(() -> {
            try {
                game(Path.of(args[0]), scratch);
            } catch (Throwable t) {
                thrown[0] = t;
            }
        }, "render");
        render.start();
        render.join();
        if (thrown[0] != null) {
            thrown[0].printStackTrace();
            failures.add("exception: " + thrown[0]);
        }
        try (var walk = Files.walk(scratch)) {
            walk.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        System.out.println(passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
