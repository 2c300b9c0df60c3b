package {
    import flash.display.Sprite;

    // Bit scans of a small big-integer library: the width of a word found by
    // halving, the lowest set bit, and a population count, each keeping the
    // value of an assignment as the value tested.
    public class Main extends Sprite {
        public function Main() {
            var words:Array = [0, 1, 2, 255, 256, 65535, 65536, 0x7FFFFFFF, -1, 12345678];
            for each (var w:int in words) {
                trace(w, bitWidth(w), lowestBit(w), population(w));
            }
            trace("total", totalWidth(words));
        }

        private function bitWidth(x:int):int {
            var r:int = 1;
            var t:int;
            if ((t = x >>> 16) != 0) { x = t; r += 16; }
            if ((t = x >> 8) != 0) { x = t; r += 8; }
            if ((t = x >> 4) != 0) { x = t; r += 4; }
            if ((t = x >> 2) != 0) { x = t; r += 2; }
            if ((t = x >> 1) != 0) { x = t; r += 1; }
            return r;
        }

        private function lowestBit(x:int):int {
            if (x == 0) return -1;
            var r:int = 0;
            if ((x & 0xffff) == 0) { x >>= 16; r += 16; }
            if ((x & 0xff) == 0) { x >>= 8; r += 8; }
            if ((x & 0xf) == 0) { x >>= 4; r += 4; }
            if ((x & 3) == 0) { x >>= 2; r += 2; }
            if ((x & 1) == 0) ++r;
            return r;
        }

        private function population(x:int):int {
            var count:int = 0;
            var rest:uint;
            while ((rest = x) != 0) {
                x &= x - 1;
                ++count;
            }
            return count;
        }

        private function totalWidth(words:Array):Number {
            var sum:Number = 0;
            var half:int;
            for (var i:int = 0; i < words.length; i++) {
                // The test reads the value assigned, not the int stored.
                if ((half = bitWidth(words[i]) * 0.5) > 4) sum += half;
            }
            return sum;
        }
    }
}
