package org.korvalin.game;

/** Stand-in for the engine's GL surface view. */
public final class GameSurfaceView {
    private GameSurfaceView() {}

    public static void multitouchon() { CallLog.record("GameSurfaceView.multitouchon()V"); }
    public static void multitouchoff() { CallLog.record("GameSurfaceView.multitouchoff()V"); }
}
