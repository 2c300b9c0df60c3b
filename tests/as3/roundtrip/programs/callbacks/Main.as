package {
    import flash.display.Sprite;

    // A task queue built from closures: handlers made in loops capture the
    // loop variable (shared) or a copy made by a factory; nested named
    // functions see and change their parent's locals; defaults and rest
    // parameters; functions passed, curried, composed and memoised.
    public class Main extends Sprite {
        private var handlers:Array = [];
        private var prefix:String = "m";

        public function Main() {
            var shared:Array = [];
            for (var i:int = 0; i < 3; i++) {
                shared.push(function ():int { return i * 10; });
            }
            var copied:Array = [];
            for (var j:int = 0; j < 3; j++) copied.push(capture(j));
            var each:Array = [];
            for each (var word:String in ["a", "b"]) {
                var upper:String = word.toUpperCase();
                each.push(function ():String { return word + upper; });
            }
            trace(callAll(shared), callAll(copied), callAll(each));
            trace(counter());
            trace(greet(), greet("Ann"), greet("Bo", "Hey"), greet("Cy", "Yo", 3), greet(null, undefined));
            trace(sum(), sum(1), sum(1, 2, 3.5), joinWith("-"), joinWith("+", "x", 2, null, true));
            trace(format("{0} and {1} {0}", "cats", "dogs"), format("none"), format("{2}", 1));
            var add:Function = curry(function (a:int, b:int, c:int):int { return a * 100 + b * 10 + c; });
            trace(add(1)(2)(3), add(4, 5)(6), add(7, 8, 9));
            var inc:Function = function (x:Number):Number { return x + 1; };
            var dbl:Function = function (x:Number):Number { return x * 2; };
            trace(compose(inc, dbl)(5), compose(dbl, inc)(5), compose()(5), compose(inc, inc, inc, dbl)(1));
            var calls:int = 0;
            var slowSquare:Function = function (n:int):int { calls++; return n * n; };
            var fast:Function = memo(slowSquare);
            trace(fast(4), fast(4), fast(5), fast(4), calls);
            on("save", function (name:String, ...rest):void { trace("save1", name, rest.length, rest.join(";")); });
            on("save", method);
            on("load", function ():void { trace("load", arguments.length); });
            emit("save", "doc", 1, [2, 3]);
            emit("load", "x", "y");
            emit("none");
            trace(fib(20), tree(3), outer(2));
            var self:Main = this;
            var bound:Function = function ():String { return this == self ? "self" : "other"; };
            trace(bound.call(this), bound.apply(null, []), [1, 2, 3].map(function (v:int, k:int, a:Array):int { return v * k + a.length; }).join(","));
        }

        private function method(name:String, ...rest):void {
            trace(prefix + "ethod", name, rest.length > 1 ? rest[1] is Array : false);
        }

        private static function capture(n:int):Function {
            return function ():int { return n * 10; };
        }

        private static function callAll(fns:Array):String {
            var out:Array = [];
            for each (var f:Function in fns) out.push(f());
            return out.join(",");
        }

        private function counter():String {
            var count:int = 0;
            var log:Array = [];
            function bump(by:int = 1):int {
                count += by;
                log.push(count);
                return count;
            }
            function twice():void {
                bump();
                bump(count);
            }
            bump();
            twice();
            twice();
            return count + ":" + log.join(".") + ":" + prefix;
        }

        private static function greet(name:String = "you", greeting:String = "Hello", times:int = 1):String {
            var out:String = "";
            while (times-- > 0) out += greeting + ", " + name + "! ";
            return out;
        }

        private static function sum(...values):Number {
            var total:Number = 0;
            for (var i:int = 0; i < values.length; i++) total += values[i];
            return total;
        }

        private static function joinWith(sep:String, ...parts):String {
            return parts.length + ":" + parts.join(sep);
        }

        private static function format(pattern:String, ...args):String {
            return pattern.replace(/\{(\d+)\}/g, function (m:String, index:String, ...ignored):String {
                var k:int = int(index);
                return k < args.length ? String(args[k]) : m;
            });
        }

        private static function curry(fn:Function, ...bound):Function {
            return function (...more):* {
                var all:Array = bound.concat(more);
                return all.length >= fn.length ? fn.apply(null, all) : curry.apply(null, [fn].concat(all));
            };
        }

        private static function compose(...fns):Function {
            return function (x:*):* {
                for (var k:int = fns.length - 1; k >= 0; k--) x = fns[k](x);
                return x;
            };
        }

        private static function memo(fn:Function):Function {
            var cache:Object = {};
            return function (key:*):* {
                if (!(key in cache)) cache[key] = fn(key);
                return cache[key];
            };
        }

        private function on(event:String, handler:Function):void {
            handlers.push({event: event, handler: handler});
        }

        private function emit(event:String, ...args):void {
            var hit:int = 0;
            for each (var h:Object in handlers) {
                if (h.event != event) continue;
                hit++;
                h.handler.apply(this, args);
            }
            if (!hit) trace("no handler for", event);
        }

        private static function fib(n:int):Number {
            var memo:Array = [0, 1];
            function f(k:int):Number {
                if (memo[k] === undefined) memo[k] = f(k - 1) + f(k - 2);
                return memo[k];
            }
            return f(n);
        }

        private static function tree(levels:int):String {
            var walk:Function = function (d:int):String {
                return d == 0 ? "." : "(" + walk(d - 1) + walk(d - 1) + ")";
            };
            return walk(levels);
        }

        private function outer(x:int):int {
            var y:int = x + 1;
            function middle(z:int):int {
                function inner():int {
                    return x * 100 + y * 10 + z;
                }
                y++;
                return inner();
            }
            return middle(3) + middle(4);
        }
    }
}
