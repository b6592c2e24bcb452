package org.korvalin.game;

/** The bridge class: the library's natives, and the two static methods the library calls. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static native void getMorePath(String path);
    public static native void isMoreAppShowFromService(boolean value);
    public static native void isshowFullAdAtLevelScreenFromService(boolean value);
    public static native void PauseView();
    public static native void ResumeView();
    public static native void FullAdClosedCallback(boolean value);
    public static native void getMoreAppImgPath(String[] paths, String[] links);
    public static native void getMoreAppBtnImgPath(String[] paths, String[] links);
    public static native void getMoreAppExtras(int[] values);
    public static native void getReward();
    public static native void videoFailCallback();
    public static native void ScaleMyView(String number);

    public static void rateThisApp() { CallLog.record("AndroidJNI.rateThisApp()V"); }
    public static void taskbarRemoveCallback() { CallLog.record("AndroidJNI.taskbarRemoveCallback()V"); }
}
