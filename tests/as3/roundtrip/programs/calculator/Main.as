package {
    import flash.display.Sprite;

    // A recursive-descent calculator with variables and user functions,
    // memoised calls, typeof checks, nested conditionals and escaped text.
    public class Main extends Sprite {
        public function Main() {
            var calc:Calculator = new Calculator();
            var inputs:Array = [
                "1 + 2 * 3",
                "(1 + 2) * 3 - -4 / 2",
                "x = 7",
                "x * x % 10",
                "fib(20)",
                "max(3, x, 5) + min(2, 9)",
                "2 ^ 10 ^ 0",
                "y + 1",
                "1 / 0",
                "3 +"
            ];
            for each (var line:String in inputs) {
                var result:* = calc.run(line);
                trace(line.replace(/\s+/g, "") + "\t=> " + describe(result));
            }
            trace("calls", calc.calls, "memo", calc.memoSize);
        }

        private function describe(v:*):String {
            var t:String = typeof v;
            return t == "number" ? (isFinite(v) ? (int(v) == v ? "int " : "real ") + v : "inf")
                 : t == "string" ? "\"" + v + "\""
                 : t == "object" && v is Error ? "error: " + Error(v).message
                 : t;
        }
    }
}

class Calculator {
    private var vars:Object = {pi: Math.PI};
    private var memo:Object = {};
    public var calls:int = 0;
    private var src:String;
    private var at:int;
    private var funcs:Object;

    public function Calculator() {
        var self:Calculator = this;
        funcs = {
            max: Math.max,
            min: Math.min,
            fib: function fibonacci(n:Number):Number {
                var key:String = "fib" + n;
                if (key in self.memo) return self.memo[key];
                self.calls++;
                var v:Number = n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2);
                return self.memo[key] = v;
            }
        };
    }

    public function get memoSize():int {
        var n:int = 0;
        for (var k:String in memo) n++;
        return n;
    }

    public function run(text:String):* {
        src = text;
        at = 0;
        try {
            var m:Object = /^\s*([a-z]\w*)\s*=(?!=)/i.exec(text);
            if (m) {
                at = m[0].length;
                return vars[m[1]] = expr();
            }
            var v:Number = expr();
            space();
            if (at < src.length) throw new Error("unexpected '" + src.charAt(at) + "'");
            return v;
        } catch (e:Error) {
            return e;
        }
        return undefined;
    }

    private function space():void {
        while (at < src.length && " \t".indexOf(src.charAt(at)) >= 0) at++;
    }

    private function peek():String {
        space();
        return src.charAt(at);
    }

    private function expr():Number {
        var v:Number = term();
        for (var op:String = peek(); op == "+" || op == "-"; op = peek()) {
            at++;
            v = op == "+" ? v + term() : v - term();
        }
        return v;
    }

    private function term():Number {
        var v:Number = power();
        while (true) {
            var op:String = peek();
            if (op != "*" && op != "/" && op != "%") break;
            at++;
            var r:Number = power();
            switch (op) {
                case "*": v *= r; break;
                case "/": v /= r; break;
                default: v %= r;
            }
        }
        return v;
    }

    private function power():Number {
        var base:Number = unary();
        if (peek() == "^") {
            at++;
            return Math.pow(base, power());
        }
        return base;
    }

    private function unary():Number {
        if (peek() == "-") {
            at++;
            return -unary();
        }
        return primary();
    }

    private function primary():Number {
        var c:String = peek();
        if (c == "(") {
            at++;
            var v:Number = expr();
            if (peek() != ")") throw new Error("missing )");
            at++;
            return v;
        }
        var m:Object = /^(\d+(\.\d*)?|[a-z]\w*)/i.exec(src.substr(at));
        if (!m) throw new Error(at >= src.length ? "unexpected end" : "bad \"" + c + "\"");
        at += m[0].length;
        var word:String = m[0];
        if (!isNaN(Number(word))) return Number(word);
        if (peek() == "(") {
            at++;
            var args:Array = [];
            if (peek() != ")") {
                do args.push(expr()); while (peek() == "," && ++at);
            }
            at++;
            var f:Function = funcs[word];
            if (f == null) throw new Error("no function " + word);
            return f.apply(null, args);
        }
        if (!(word in vars)) throw new Error("unknown " + word);
        return vars[word];
    }
}
