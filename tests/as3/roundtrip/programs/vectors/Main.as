package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        private var items:Vector.<int> = new Vector.<int>();

        public function Main() {
            trace(fill(3).join("|"), total());
        }

        public function fill(n:int):Vector.<String> {
            var out:Vector.<String> = new Vector.<String>();
            for (var i:int = 0; i < n; i++) {
                items.push(i);
                out.push("v" + i);
            }
            return out;
        }

        public function total():int {
            var t:int = 0;
            for each (var v:int in items) {
                t += v;
            }
            return t;
        }
    }
}
