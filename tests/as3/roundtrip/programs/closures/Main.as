package {
    public class Main {
        public function Main() {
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

        public function localValue():int {
            var f:Function = function(x:int):int { return x + 1; };
            return f(2);
        }
    }
}
