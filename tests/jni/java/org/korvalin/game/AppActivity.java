package org.korvalin.game;

/**
 * Stand-in for the main activity. "adhide" is left out on purpose: the bridge must treat a missing
 * method as a silent no-op.
 */
public final class AppActivity {
    private AppActivity() {}

    public static void getInstance() { CallLog.record("AppActivity.getInstance()V"); }
    public static void showMore() { CallLog.record("AppActivity.showMore()V"); }
    public static void hideMore() { CallLog.record("AppActivity.hideMore()V"); }
    public static void mainScreenTrue() { CallLog.record("AppActivity.mainScreenTrue()V"); }
    public static void mainScreenFalse() { CallLog.record("AppActivity.mainScreenFalse()V"); }
    public static void adshow() { CallLog.record("AppActivity.adshow()V"); }
    public static void MoreAppBTNOnClickListenerF() { CallLog.record("AppActivity.MoreAppBTNOnClickListenerF()V"); }
}
