package org.korvalin.game.test;

import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;
import org.korvalin.game.AndroidJNI;
import org.korvalin.game.CallLog;

/**
 * Loads the game library into this JVM and drives the bridge both ways: every native of AndroidJNI,
 * every demoClass operation, the Java calls they make, the store, the globals and the log lines.
 * Arguments: the library file. Exits 1 on the first failed check group.
 */
public final class BridgeTest {
    private static int failures = 0;

    private static void check(String what, Object expected, Object actual) {
        if (!expected.equals(actual)) {
            failures++;
            System.err.println("FAILED " + what + "\n  expected: " + expected + "\n  actual:   " + actual);
        }
    }

    private static List<String> log() { return Arrays.asList(Probe.takeLog()); }
    private static List<String> calls(String... expected) { return Arrays.asList(expected); }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Probe.setDataDir(Files.createTempDirectory("korvalin-jni").toString());

        List<String> startLog = log();
        check("the start hook writes its line under the tag main",
                true, startLog.stream().anyMatch(l -> l.startsWith("D/main: ")));

        initialGlobals();
        simpleNatives();
        stringLists();
        extras();
        reward();
        scaleRequest();
        operations();
        missingClassAndMethod();
        otherThreads();
        strings();

        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("bridge: all checks passed");
    }

    private static void initialGlobals() {
        String[][] initial = {
            {"MoreAppPath", ""}, {"MoreAppImgPath", "[]"}, {"MoreAppExtras", "[]"},
            {"MoreInterstitialDisplayRate", "3"}, {"MoreInterstitialRefreshRate", "3"}, {"MoreBTNRefreshRate", "3"},
            {"isMoreAppShowFromService", "false"}, {"FullAdClosed", "false"}, {"IsScaleWithAnimation", "false"},
            {"ScalePixels", "100.0"}, {"sound_On_Off", "1"}, {"var_first_visit", "1"}, {"Bandaid_Color_Tag", "1"},
        };
        for (String[] g : initial) check("initial " + g[0], g[1], Probe.state(g[0]));
    }

    private static void simpleNatives() {
        AndroidJNI.getMorePath("/sdcard/more/ü.png");
        check("getMorePath stores", "/sdcard/more/ü.png", Probe.state("MoreAppPath"));
        check("getMorePath logs", calls("img Path 1"), log());
        AndroidJNI.getMorePath(null);
        check("a null path is empty", "", Probe.state("MoreAppPath"));
        log();

        String[][] flags = {
            {"isMoreAppShowFromService", "isMoreAppShowFromService"},
            {"isshowFullAdAtLevelScreenFromService", "isshowFullAdAtLevelScreenFromService"},
            {"FullAdClosedCallback", "FullAdClosed"},
        };
        for (boolean value : new boolean[] {true, false}) {
            AndroidJNI.isMoreAppShowFromService(value);
            AndroidJNI.isshowFullAdAtLevelScreenFromService(value);
            AndroidJNI.FullAdClosedCallback(value);
            for (String[] f : flags) check(f[0] + "(" + value + ")", String.valueOf(value), Probe.state(f[1]));
        }

        // Before the game has launched there is no director to pause: both are harmless.
        AndroidJNI.PauseView();
        AndroidJNI.ResumeView();
        AndroidJNI.videoFailCallback();
        check("pause, resume and a failed video call nothing", calls(), CallLog.take());
    }

    private static void stringLists() {
        AndroidJNI.getMoreAppImgPath(new String[] {"a.png", "😀.png"}, new String[] {"http://x/1", null});
        check("image paths", "[a.png,😀.png]", Probe.state("MoreAppImgPath"));
        check("image links (a null element is empty)", "[http://x/1,]", Probe.state("MoreAppImgUrl"));
        check("image path log",
                calls("img Path", "MoreAppImgPath : a.png", "MoreAppImgPath : 😀.png", "img Path 1", "img Path over"),
                log());

        AndroidJNI.getMoreAppBtnImgPath(new String[] {"b.png"}, new String[] {"http://y"});
        check("button paths", "[b.png]", Probe.state("MoreAppBTNImgPath"));
        check("button links", "[http://y]", Probe.state("MoreAppBTNImgUrl"));
        check("button log", calls("img Path", "MoreAppBTNImgPath : b.png", "img Path 1", "MoreAppBTNImgUrl : http://y",
                "img Path 2", "img Path over"), log());

        for (String[] empty : new String[][] {new String[0], null}) {
            String what = empty == null ? "null" : "empty";
            AndroidJNI.getMoreAppImgPath(empty, empty);
            AndroidJNI.getMoreAppBtnImgPath(empty, empty);
            for (String list : new String[] {"MoreAppImgPath", "MoreAppImgUrl", "MoreAppBTNImgPath", "MoreAppBTNImgUrl"}) {
                check(what + " arrays empty " + list, "[]", Probe.state(list));
            }
            check(what + " arrays still log", calls("img Path", "img Path 1", "img Path over", "img Path", "img Path 1",
                    "img Path 2", "img Path over"), log());
        }
    }

    private static void extras() {
        AndroidJNI.getMoreAppExtras(new int[] {5, 7});
        check("two extras", "[5,7]", Probe.state("MoreAppExtras"));
        check("display rate", "5", Probe.state("MoreInterstitialDisplayRate"));
        check("refresh rate", "7", Probe.state("MoreInterstitialRefreshRate"));
        check("button rate keeps its value", "3", Probe.state("MoreBTNRefreshRate"));
        check("extras log", calls("img Path", "MoreAppExtras : 5", "MoreAppExtras : 7", "img Path 2", "img Path over"),
                log());

        AndroidJNI.getMoreAppExtras(new int[] {9, 8, 4, 1});
        check("three rates from four extras", "9,8,4",
                Probe.state("MoreInterstitialDisplayRate") + "," + Probe.state("MoreInterstitialRefreshRate") + ","
                        + Probe.state("MoreBTNRefreshRate"));
        log();

        for (int[] empty : new int[][] {new int[0], null}) {
            AndroidJNI.getMoreAppExtras(empty);
            check("no extras empties the list", "[]", Probe.state("MoreAppExtras"));
            check("no extras keeps the rates", "9", Probe.state("MoreInterstitialDisplayRate"));
            check("no extras log", calls("img Path", "img Path 2", "img Path over"), log());
        }
    }

    private static void reward() {
        AndroidJNI.getReward();
        check("a reward without a request unlocks the empty name", true, Probe.storeBool("", false));

        check("never written item is locked", "false", Probe.callOperation("isItemUnlock", "item1"));
        Probe.callOperation("showVideoAd", "item1");
        check("the request is stored", "item1", Probe.storeString("TempItem"));
        check("the request asks the Java side", calls("ZelActivity.showVideoAd()V"), CallLog.take());
        check("not unlocked before the reward", "false", Probe.callOperation("isItemUnlock", "item1"));
        AndroidJNI.getReward();
        check("the reward unlocks", "true", Probe.callOperation("isItemUnlock", "item1"));

        Probe.callOperation("showVideoAd", "item2");
        Probe.callOperation("showVideoAd", "item3");
        AndroidJNI.getReward();
        check("only the last request pays out", "false,true",
                Probe.callOperation("isItemUnlock", "item2") + "," + Probe.callOperation("isItemUnlock", "item3"));
        CallLog.take();
    }

    private static void scaleRequest() {
        String[][] cases = {{"12", "13.0"}, {"abc", "1.0"}, {" 7px", "8.0"}, {null, "1.0"}};
        for (String[] c : cases) {
            AndroidJNI.ScaleMyView(c[0]);
            check("ScaleMyView(" + c[0] + ")", c[1], Probe.state("ScalePixels"));
            check("ScaleMyView animates", "true", Probe.state("IsScaleWithAnimation"));
            check("no scene yet: the task bar goes", calls("AndroidJNI.taskbarRemoveCallback()V"), CallLog.take());
        }
    }

    private static void operations() {
        Object[][] table = {
            {"getInstance", "", calls("AppActivity.getInstance()V"), ""},
            {"ZelPromotion_ShowMoreButton", "", calls("AppActivity.showMore()V"), ""},
            {"ZelPromotion_HideMoreButton", "", calls("AppActivity.hideMore()V"), ""},
            {"ZelPromotion_ShowHomeScreenPopup", "true", calls("AppActivity.mainScreenTrue()V"), ""},
            {"ZelPromotion_ShowHomeScreenPopup", "false", calls("AppActivity.mainScreenFalse()V"), ""},
            {"ShowFullScreenAd", "", calls("ZelActivity.showInterstitialAd()V"), ""},
            {"LoadZelPromotion", "", calls(), ""},
            {"Initialize_AdmobBanner", "", calls(), ""},
            {"Show_Banner", "", calls("AppActivity.adshow()V"), ""},
            {"rateThisApp", "", calls("AndroidJNI.rateThisApp()V"), ""},
            {"MoreAppBTNOnClickListener", "true", calls("AppActivity.MoreAppBTNOnClickListenerF()V"), ""},
            {"setMultiTouchOn", "true", calls("GameSurfaceView.multitouchon()V"), ""},
            {"setMultiTouchOn", "false", calls("GameSurfaceView.multitouchoff()V"), ""},
            {"GetSoundDuration", "sounds/ä.mp3", calls("MediaManager.getTotalDuration(Ljava/lang/String;)F:sounds/ä.mp3"),
                "2.5"},
            {"addPath", "", calls(), ""},
            {"Open_Share_Sheet", "", calls(), ""},
            {"saveToGallry", "x.png", calls(), ""},
            {"isAdVisible", "", calls(), "false"},
            {"My_LanguageCodeIs", "3", calls(), ""},
            {"StartAnimation", "", calls(), ""},
            {"StopAnimation", "", calls(), ""},
            {"CheckInternetConnection", "", calls(), "false"},
            {"isGameAvailable", "org.other", calls(), "false"},
            {"OpenCamera", "", calls(), ""},
            {"CloseCamera", "", calls(), ""},
            {"ScaleMyView_Global", "", calls(), ""},
        };
        for (Object[] row : table) {
            String op = (String) row[0], arg = (String) row[1];
            String what = op + "(" + arg + ")";
            check(what + " result", row[3], Probe.callOperation(op, arg));
            check(what + " Java calls", row[2], CallLog.take());
            String journal = Probe.lastJournalEntry();
            check(what + " journalled", op, journal.split("\\|", -1)[0]);
        }
        check("the journal keeps the argument", "ZelPromotion_ShowHomeScreenPopup|true",
                journalOf("ZelPromotion_ShowHomeScreenPopup", "true"));
        log();
    }

    private static String journalOf(String op, String arg) {
        Probe.callOperation(op, arg);
        CallLog.take();
        return Probe.lastJournalEntry();
    }

    private static void missingClassAndMethod() {
        // AppActivity has no "adhide": nothing happens, nothing is logged, nothing stays pending.
        check("missing method result", "", Probe.callOperation("Hide_Banner", ""));
        check("missing method calls nothing", calls(), CallLog.take());
        check("missing method logs nothing", calls(), log());
        check("a missing class is not called", false, Probe.callMissingClass());
        Probe.callOperation("ZelPromotion_ShowMoreButton", "");
        check("calls still work afterwards", calls("AppActivity.showMore()V"), CallLog.take());
    }

    private static void otherThreads() throws InterruptedException {
        Thread javaThread = new Thread(() -> Probe.callOperation("ShowFullScreenAd", ""));
        javaThread.start();
        javaThread.join();
        check("from a Java thread", calls("ZelActivity.showInterstitialAd()V"), CallLog.take());
        check("from a native thread", "2.5", Probe.callOperationOnNativeThread("GetSoundDuration", "a.mp3"));
        check("a native thread's call arrives", calls("MediaManager.getTotalDuration(Ljava/lang/String;)F:a.mp3"),
                CallLog.take());
    }

    private static void strings() {
        String[][] cases = {
            {"abc", "616263"},
            {"ü", "c3bc"},
            {"😀", "f09f9880"},     // one four-byte sequence, not two three-byte surrogates
            {"a\u0000b", "610062"}, // NUL is one byte
            {"\uD800", "efbfbd"},   // a lone surrogate becomes U+FFFD
        };
        for (String[] c : cases) check("UTF-8 of " + c[1], c[1], Probe.utf8Hex(c[0]));
        String mixed = "Zeh 😀 ü \u0000 中";
        check("round trip", mixed, Probe.roundTrip(mixed));
        check("null string", "", Probe.roundTrip(null));
    }
}
