package {
    import flash.display.Sprite;

    // Loops whose untyped counters are used again after the loop for other
    // kinds of values: a label, a flag, a fraction.
    public class Main extends Sprite {
        public function Main() {
            trace(digits(12));
            trace(findFirst(["pear", "fig", "plum"], "f"), findFirst(["a"], "z"));
            trace(average([3, 4, 8]));
            trace(countdown(4));
        }

        private function digits(n:int):String {
            var out = "";
            var i = 0;
            while (i < n) {
                out += i % 10;
                i += 1;
            }
            i = out.substr(0, 5);
            return i + "/" + n;
        }

        private function findFirst(words:Array, prefix:String):String {
            var k = 0;
            while (k < words.length && words[k].indexOf(prefix) != 0) k++;
            k = k < words.length ? "found " + words[k] : "none";
            return k;
        }

        private function average(values:Array):String {
            var j = 0;
            var sum:Number = 0;
            for (j = 0; j < values.length; j++) sum += values[j];
            j = sum / values.length;
            j = j + " avg";
            return j;
        }

        private function countdown(n:int):String {
            var left = n;
            var steps:Array = [];
            while (left > 0) steps.push(left--);
            left = steps.length + " steps: " + steps.join(" ");
            return left;
        }
    }
}
