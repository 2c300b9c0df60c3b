package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            trace(doWhile(4), whileTrue(6), labelled(5), continueRows([[1, 2], [3, -1, 4], [5]]), whileLoop(30));
            var keys:Array = forIn({a: 1}).split("");
            trace(keys.join(" "));
        }

        public function doWhile(n:int):int {
            var i:int = 0;
            do {
                i++;
            } while (i < n);
            return i;
        }

        public function whileTrue(n:int):int {
            while (true) {
                if (n <= 0) break;
                n--;
            }
            return n;
        }

        public function labelled(n:int):int {
            var r:int = 0;
            outer: for (var i:int = 0; i < n; i++) {
                for (var j:int = 0; j < n; j++) {
                    if (j == 3) break outer;
                    r++;
                }
            }
            return r;
        }

        public function continueRows(rows:Array):int {
            var sum:int = 0;
            rows: for each (var row:Array in rows) {
                for each (var v:int in row) {
                    if (v < 0) continue rows;
                    sum += v;
                }
            }
            return sum;
        }

        public function forIn(o:Object):String {
            var s:String = "";
            for (var k:String in o) {
                s += k;
            }
            for each (var v:* in o) {
                s += v;
            }
            return s;
        }

        public function whileLoop(n:int):int {
            var t:int = 0;
            while (n > 0) {
                t += n;
                n--;
                if (t > 100) continue;
                t++;
            }
            return t;
        }
    }
}
