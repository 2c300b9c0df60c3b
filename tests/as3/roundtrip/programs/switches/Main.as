package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            trace(intSwitch(0), intSwitch(2), intSwitch(9), stringSwitch("b"), stringSwitch("zz"), fallThrough(1), fallThrough(3));
        }

        public function intSwitch(n:int):int {
            switch (n) {
                case 1:
                    return 10;
                case 2:
                case 3:
                    n++;
                    break;
                default:
                    n = 0;
            }
            return n;
        }

        public function stringSwitch(s:String):int {
            switch (s) {
                case "x":
                    return 1;
                case "y":
                    return 2;
                default:
                    return 3;
            }
        }

        public function fallThrough(n:int):String {
            var r:String = "";
            switch (n) {
                case 0:
                    r += "a";
                case 1:
                    r += "b";
                    break;
                case 5:
                    r += "c";
            }
            return r;
        }
    }
}
