package {
    import flash.display.Sprite;

    // A task scheduler: functions held in locals, parameters and fields are
    // called as values, recursion through named function expressions.
    public class Main extends Sprite {
        public static var created:int = 0;
        public static const NAMES:Array = ["low", "mid", "high"];
        public static var byName:Object = indexNames();

        private var handler:Function;

        public function Main() {
            handler = function(s:String):String { return "<" + s + ">"; };
            trace(run(function(n:int):int { return n * 3; }, 4));
            trace(apply(handler, "task"));
            trace(chain(1)(2)(3));
            trace(countdown(4));
            trace(byName.mid, created);
            trace((function(a:int):int { return a + 1; })(9));
        }

        private static function indexNames():Object {
            var o:Object = {};
            for (var i:int = 0; i < NAMES.length; i++) o[NAMES[i]] = i;
            created++;
            return o;
        }

        private function run(step:Function, n:int):int {
            var twice:Function = step;
            return twice(step(n));
        }

        private function apply(f:Function, arg:String):String {
            return f(arg) + handler(arg);
        }

        private function chain(a:int):Function {
            return function(b:int):Function {
                return function(c:int):int { return a * 100 + b * 10 + c; };
            };
        }

        private function countdown(n:int):String {
            var fmt:Function = function down(k:int):String {
                return k <= 0 ? "go" : k + "," + down(k - 1);
            };
            return fmt(n);
        }
    }
}
