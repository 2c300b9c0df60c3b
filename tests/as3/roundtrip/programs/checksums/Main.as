package {
    import flash.display.Sprite;

    // Checksums over byte strings: unsigned constants above the int range,
    // unsigned counters stepped before and after their use, and a running
    // count kept in a property.
    public class Main extends Sprite {
        private static const FNV_PRIME:uint = 16777619;
        private static const FNV_BASIS:uint = 2166136261;
        private static const ADLER_MOD:uint = 65521;
        private static const MASK:uint = 0xFFFFFFFF;

        private var bytesSeen:uint = 0;
        private var blocks:int = 0;

        public function Main() {
            var inputs:Array = ["", "a", "hello world", "The quick brown fox"];
            for each (var text:String in inputs) {
                trace(text.length, fnv1a(text), adler32(text), crc16(text), mixed(text));
            }
            trace("seen", bytesSeen, "blocks", blocks);
        }

        private function fnv1a(text:String):uint {
            var hash:uint = FNV_BASIS;
            for (var i:uint = 0; i < text.length; i++) {
                hash ^= text.charCodeAt(i);
                hash = uint(hash * FNV_PRIME) & MASK;
                ++bytesSeen;
            }
            return hash;
        }

        private function adler32(text:String):uint {
            var a:uint = 1;
            var b:uint = 0;
            var n:uint = 0;
            while (n < text.length) {
                a = (a + text.charCodeAt(n)) % ADLER_MOD;
                b = (b + a) % ADLER_MOD;
                ++n;
            }
            blocks++;
            return (b << 16 | a) >>> 0;
        }

        private function crc16(text:String):uint {
            var crc:uint = 0xFFFF;
            for (var i:uint = 0; i < text.length; ++i) {
                crc ^= text.charCodeAt(i) << 8;
                for (var bit:int = 0; bit < 8; bit++) {
                    crc = (crc & 0x8000) != 0 ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
                }
            }
            return crc;
        }

        private function mixed(text:String):Number {
            var high:uint = 3000000000;
            var low:uint = 40000;
            if (text.length > 3) high -= 2147483648;
            return high + low * text.length + (text.length > 0 ? 4294967295 : 0);
        }
    }
}
