package {
    import flash.display.Sprite;

    // Integer arithmetic as codecs and hashes use it: wrap-around of int and
    // uint, signed and unsigned shifts, remainders of negatives, division
    // truncated towards zero, and table-driven CRC-32 beside Adler-32,
    // FNV-1 and a Murmur-style mixer.
    public class Main extends Sprite {
        private static const CRC_TABLE:Vector.<uint> = makeTable();
        private static const LIMITS:Array = [int.MAX_VALUE, int.MIN_VALUE, uint.MAX_VALUE, 0, -1];

        public function Main() {
            wrap();
            shifts();
            division();
            var texts:Array = ["", "abc", "123456789", "Zoë ☃"];
            for each (var s:String in texts) {
                trace(hex(crc32(s)), hex(adler32(s)), hex(fnv1(s)), hex(murmurMix(s.length * 0x9E3779B9)), zigzag(s.length - 2));
            }
            trace(popCount(0xF0F0F0F0), popCount(-1), reverseBits(1), reverseBits(0x80000000), nextPow2(1000), nextPow2(1 << 20));
            trace(rotl(0x12345678, 8).toString(16), rotr(0x12345678, 4).toString(16), swap16(0xABCD).toString(16));
            trace(packRgb(300, -4, 128).toString(16), unpack(0x7FABCDEF).join(","), clampByte(-12), clampByte(999));
        }

        private function wrap():void {
            var i:int = int.MAX_VALUE;
            i++;
            var j:int = int.MIN_VALUE;
            j--;
            var u:uint = 0;
            u--;
            var w:uint = uint.MAX_VALUE;
            w += 2;
            var big:int = 65536 * 65536 + 7;
            var mul:int = 123456789 * 987;
            var umul:uint = uint(0xFFFFFFFF * 3);
            var neg:uint = -5;
            var back:int = uint(4000000000);
            trace("wrap", i, j, u, w, big, mul, umul, neg, back);
            trace("limits", LIMITS.join(" "), int(LIMITS[2]), uint(LIMITS[4]), int(3.99), int(-3.99), uint(-0.5));
            trace("mixed", i + u, u - 1 + 2, int(u) * 2, w / 2, j * 2, (j * 2) | 0, -int.MIN_VALUE, Math.abs(int.MIN_VALUE) | 0);
        }

        private function shifts():void {
            var a:int = -16;
            var b:uint = 0x80000000;
            trace("shift", a >> 2, a >>> 2, a << 28, b >> 31, b >>> 31, b << 1, 1 << 31, 1 << 32, 1 << 33, -1 >>> 0, -1 >>> 31);
            var n:Number = 5000000000;
            trace("numshift", n >> 1, n >>> 1, n << 1, n | 0, ~n, ~~3.7, ~~-3.7, ~0);
            var count:int = 35;
            var x:uint = 0xDEADBEEF;
            trace("var", x >>> count, x >> count, x << (count & 31), (x >>> 16) & 0xFF, x & -x, x ^ (x >>> 1));
        }

        private function division():void {
            var values:Array = [7, -7, 0, 13, -1];
            var line:Array = [];
            for each (var v:int in values) {
                var q:int = v / 2;
                var r:int = v % 3;
                var uq:uint = uint(v) / 3;
                line.push(q + ":" + r + ":" + uq + ":" + (v / 4) + ":" + (v % -4) + ":" + int(v / -3));
            }
            trace("div", line.join(" "));
            trace("fmod", 5.5 % 2, -5.5 % 2, 5 % 0, -0 % 5, 1 / -0, int(1 / 0), uint(NaN), 7 % 2.5);
        }

        private static function makeTable():Vector.<uint> {
            var table:Vector.<uint> = new Vector.<uint>(256, true);
            for (var n:uint = 0; n < 256; n++) {
                var c:uint = n;
                for (var k:int = 8; --k >= 0;) {
                    if (c & 1) c = 0xEDB88320 ^ (c >>> 1);
                    else c >>>= 1;
                }
                table[n] = c;
            }
            return table;
        }

        public static function crc32(s:String):uint {
            var crc:uint = ~0;
            for (var i:int = 0, n:int = s.length; i < n; i++) {
                crc = CRC_TABLE[(crc ^ s.charCodeAt(i)) & 0xFF] ^ (crc >>> 8);
            }
            return ~crc >>> 0;
        }

        public static function adler32(s:String):uint {
            var a:uint = 1, b:uint = 0;
            var i:int = 0;
            while (i < s.length) {
                var chunk:int = Math.min(s.length - i, 3800);
                while (chunk-- > 0) {
                    a += s.charCodeAt(i++) & 0xFF;
                    b += a;
                }
                a %= 65521;
                b %= 65521;
            }
            return (b << 16) | a;
        }

        public static function fnv1(s:String):uint {
            var h:uint = 0x811C9DC5;
            for (var i:int = 0; i < s.length; i++) {
                // 16777619 = 2^24 + 403: multiply in parts to stay exact.
                h = (h << 24) + (h * 403) >>> 0;
                h ^= s.charCodeAt(i);
            }
            return h;
        }

        public static function murmurMix(k:uint):uint {
            k ^= k >>> 16;
            k = (k & 0xFFFF) * 0x85EB + (((k >>> 16) * 0x85EB & 0xFFFF) << 16);
            k ^= k >>> 13;
            k = uint(k * 5 + 0xE6546B64);
            return k ^ (k >>> 16);
        }

        private static function zigzag(n:int):uint {
            return (n << 1) ^ (n >> 31);
        }

        private static function popCount(v:uint):int {
            v = v - ((v >>> 1) & 0x55555555);
            v = (v & 0x33333333) + ((v >>> 2) & 0x33333333);
            return int(((v + (v >>> 4) & 0xF0F0F0F) * 0x1010101) >>> 24) & 0xFF;
        }

        private static function reverseBits(v:uint):uint {
            var r:uint = 0;
            for (var i:int = 0; i < 32; ++i, v >>>= 1) r = (r << 1) | (v & 1);
            return r;
        }

        private static function nextPow2(v:int):int {
            v--;
            v |= v >> 1;
            v |= v >> 2;
            v |= v >> 4;
            v |= v >> 8;
            v |= v >> 16;
            return v + 1;
        }

        private static function rotl(v:uint, n:int):uint { return (v << n) | (v >>> (32 - n)); }

        private static function rotr(v:uint, n:int):uint { return v >>> n | v << 32 - n; }

        private static function swap16(v:uint):uint { return ((v & 0xFF) << 8) | ((v >> 8) & 0xFF); }

        private static function clampByte(v:int):int { return v < 0 ? 0 : v > 255 ? 255 : v; }

        private static function packRgb(r:int, g:int, b:int):uint {
            return clampByte(r) << 16 | clampByte(g) << 8 | clampByte(b);
        }

        private static function unpack(argb:uint):Array {
            return [argb >>> 24, argb >> 16 & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, int(argb << 8) >> 24];
        }

        private static function hex(v:uint):String {
            var s:String = v.toString(16);
            while (s.length < 8) s = "0" + s;
            return s.toUpperCase();
        }
    }
}
