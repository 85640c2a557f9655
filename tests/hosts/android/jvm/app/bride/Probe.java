package app.bride;

// The JNI host layer of the library, called straight from Java (the probe library of the tests).
final class Probe {
    static {
        System.loadLibrary("bride_jni_probe");
    }

    private Probe() {}

    // What the layer answered: "missing", "nothing", "bool:true", "int:7", "string:...", and on its own
    // thread whether that thread was detached again.
    static native String call(String hostClass, String method, String signature, Object[] args, boolean onOwnThread);
}
