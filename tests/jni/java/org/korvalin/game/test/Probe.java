package org.korvalin.game.test;

/** The test's own way into the library (natives of the probe library, which holds the whole game). */
final class Probe {
    private Probe() {}

    /** Points the key-value store at a fresh directory. */
    static native void setDataDir(String dir);
    /** Calls the demoClass operation of that name; its result as text ("" for none). */
    static native String callOperation(String operation, String argument);
    /** The same, on a thread the JVM did not start. */
    static native String callOperationOnNativeThread(String operation, String argument);
    /** The last journal entry: "operation" or "operation|arg|arg". */
    static native String lastJournalEntry();
    /** A global by name, as text. */
    static native String state(String name);
    static native boolean storeBool(String key, boolean fallback);
    static native String storeString(String key);
    /** The log lines written since the last take. */
    static native String[] takeLog();
    /** Calls a static method of a class that does not exist; true if the call went through. */
    static native boolean callMissingClass();
    /** The UTF-8 bytes the library gets for the string, in hex; and the string back from them. */
    static native String utf8Hex(String text);
    static native String roundTrip(String text);
}
