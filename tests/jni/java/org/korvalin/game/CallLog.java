package org.korvalin.game;

import java.util.ArrayList;
import java.util.List;

/** Every static call the library makes on the stand-in classes, as "Class.method(signature)[:argument]". */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls recorded since the last take. */
    public static synchronized List<String> take() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }
}
