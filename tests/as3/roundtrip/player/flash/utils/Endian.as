package flash.utils {
    // Declared for the compiler only (left out of the movie).
    public final class Endian {
        public static const BIG_ENDIAN:String = "bigEndian";
        public static const LITTLE_ENDIAN:String = "littleEndian";
    }
}
