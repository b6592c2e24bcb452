package org.korvalin.game;

/** Stand-in for the advertising activity. */
public final class ZelActivity {
    private ZelActivity() {}

    public static void showInterstitialAd() { CallLog.record("ZelActivity.showInterstitialAd()V"); }
    public static void showVideoAd() { CallLog.record("ZelActivity.showVideoAd()V"); }
}
