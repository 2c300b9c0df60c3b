package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            trace(make(4)(), nested(3), resets(5), localValue());
        }

        public function make(n:int):Function {
            return function():int { return n; };
        }

        public function nested(a:int):int {
            var count:int = 0;
            function inner():int {
                count++;
                return count + a;
            }
            inner();
            return inner();
        }

        public function resets(n:int):int {
            var total:int = 0;
            for (var i:int = 0; i < n; i++) {
                var step:int = 0;
                step++;
                total += step;
            }
            var f:Function = function():int { return total; };
            return f();
        }

        public function localValue():int {
            var f:Function = function(x:int):int { return x + 1; };
            return f(2);
        }
    }
}
