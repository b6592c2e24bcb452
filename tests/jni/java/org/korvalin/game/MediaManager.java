package org.korvalin.game;

/** Stand-in for the sound-length service: every sound is 2.5 s long. */
public final class MediaManager {
    private MediaManager() {}

    public static float getTotalDuration(String path) {
        CallLog.record("MediaManager.getTotalDuration(Ljava/lang/String;)F:" + path);
        return 2.5f;
    }
}
