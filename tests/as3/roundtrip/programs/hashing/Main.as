package {
    import flash.display.Sprite;

    // Hashes and encodings on 32-bit words: FNV-1a with a split multiply,
    // Adler-32, a xorshift generator, base64 and hex, all relying on int
    // and uint wrap-around and on the unsigned shift.
    public class Main extends Sprite {
        private static const B64:String = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

        public function Main() {
            for each (var s:String in ["", "a", "hello world", "The quick brown fox"]) {
                var bytes:Array = utf8(s);
                trace(hex(fnv1a(bytes)), hex(adler32(bytes)), base64(bytes));
            }
            var rng:XorShift = new XorShift(2463534242);
            var out:Array = [];
            for (var i:int = 0; i < 5; i++) out.push(rng.next() % 1000);
            trace(out.join(","));
            var w:uint = 0xFFFFFFFF;
            var n:int = int.MAX_VALUE;
            trace(w + 1, uint(w + 1), n + 1, int(n + 1), ~n, -1 >>> 28, -16 >> 2, w >> 4);
            trace(utf8("é€").join(" "));
        }

        private function utf8(s:String):Array {
            var out:Array = [];
            for (var i:int = 0; i < s.length; i++) {
                var c:uint = s.charCodeAt(i);
                if (c < 0x80) out.push(c);
                else if (c < 0x800) out.push(0xC0 | c >> 6, 0x80 | c & 0x3F);
                else out.push(0xE0 | c >> 12, 0x80 | (c >> 6) & 0x3F, 0x80 | c & 0x3F);
            }
            return out;
        }

        private function mul32(a:uint, b:uint):uint {
            // The product of two words overflows a double's 53 bits: multiply in halves.
            var lo:uint = (a & 0xFFFF) * b;
            var hi:uint = ((a >>> 16) * b & 0xFFFF) << 16;
            return (lo + hi) >>> 0;
        }

        private function fnv1a(bytes:Array):uint {
            var h:uint = 2166136261;
            for each (var b:int in bytes) {
                h ^= b;
                h = mul32(h, 16777619);
            }
            return h;
        }

        private function adler32(bytes:Array):uint {
            var a:uint = 1, b:uint = 0;
            for (var i:int = 0; i < bytes.length; i++) {
                a = (a + bytes[i]) % 65521;
                b = (b + a) % 65521;
            }
            return (b << 16 | a) >>> 0;
        }

        private function hex(v:uint):String {
            var s:String = v.toString(16);
            while (s.length < 8) s = "0" + s;
            return s;
        }

        private function base64(bytes:Array):String {
            var out:String = "";
            for (var i:int = 0; i < bytes.length; i += 3) {
                var n:int = bytes[i] << 16 | (i + 1 < bytes.length ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.length ? bytes[i + 2] : 0);
                out += B64.charAt(n >> 18 & 63) + B64.charAt(n >> 12 & 63);
                out += i + 1 < bytes.length ? B64.charAt(n >> 6 & 63) : "=";
                out += i + 2 < bytes.length ? B64.charAt(n & 63) : "=";
            }
            return out;
        }
    }
}

class XorShift {
    private var state:uint;

    public function XorShift(seed:uint) {
        state = seed;
    }

    public function next():uint {
        var x:uint = state;
        x ^= x << 13;
        x ^= x >>> 17;
        x ^= x << 5;
        return state = x;
    }
}
