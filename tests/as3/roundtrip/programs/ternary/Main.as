package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            trace(pick(0), pick(5), minOf(3, -2), chains(true, false, true), logic(false, true, true));
        }

        public function pick(a:int):String {
            var x:String = a == 7 ? "seven" : (a == 2 ? "two" : (a == 3 ? "three" : "other"));
            return x;
        }

        public function minOf(a:int, b:int):int {
            return a < b ? a : b;
        }

        public function chains(a:Boolean, b:Boolean, c:Boolean):Boolean {
            return c ? a && b : a || b;
        }

        public function logic(a:Boolean, b:Boolean, c:Boolean):Boolean {
            return a && b || !c;
        }
    }
}
