package {
    public class Main {
        public function Main() {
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
