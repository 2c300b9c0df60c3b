package {
    import flash.display.Sprite;

    // Expressions whose meaning hangs on precedence and parentheses, as
    // formula and layout code writes them: mixed string and number
    // addition, unary operators stacked, bit operators beside comparisons,
    // assignments inside expressions, comma expressions, member calls on
    // literals and on new objects, and ternaries nested both ways.
    public class Main extends Sprite {
        private var hits:int = 0;
        private var cells:Array = [3, 1, 4, 1, 5, 9, 2, 6];

        public function Main() {
            var a:int = 7, b:int = -3, c:Number = 2.5, s:String = "4";
            trace(1 + 2 + "3", "1" + 2 + 3, "1" + (2 + 3), 1 + (2 + "3"), a + b + s, s + a + b, -Number(s) + a, Number(s) - a);
            trace(a - -b, a - (-b), -a * -b, -(a * b), - -a, !(a > b), !a > b, ~a & 0xFF, ~(a & 0xF), -~a, ~-a);
            trace(a / b * c, a / (b * c), a % 4 % 3, a % (4 % 3), a - b - c, a - (b - c), 2 * 3 + 4, 2 * (3 + 4));
            trace(a & int(3 == 3), (a & 3) == 3, a | b ^ c & 6, (a | b) ^ (c & 6), a << 2 + 1, (a << 2) + 1, a >> 1 >> 1, a >>> b, b >>> 28);
            trace(a > b == c > 1, a > (b == 0 ? 1 : 2), a < b != true, (a < b) != (b < c), a == 7 && b == -3 || c == 0, a == 7 && (b == 0 || c == 2.5));
            var x:int = 0, y:int = 0;
            x = y += 2;
            trace(x, y, (x = 5) + x, x, (y *= 3) - y, y, (x += y) * 2, x);
            var i:int = 2;
            trace(i++ + ++i, i, i-- - --i, i, -i++, i, -(--i), i, - --i, i, +i++, i);
            var t:int = 0;
            for (var k:int = 0, m:int = 10; k < m; k += 3, m--) t += k * m;
            trace(t, k, m);
            trace((255).toString(16), (-255).toString(16), 255..toString(2), (0.5).toFixed(2), (1e21).toString(), "abc".length, "x".concat("y", 1));
            trace(new Counter(3).next().next().value, (new Counter(5)).value, new Counter(1).label, new Array(3).length, new Array(3, 4).length);
            trace(pick(0), pick(1), pick(2), pick(3), choose(true, false), choose(false, true), choose(false, false));
            trace(cells[cells.length - 1], cells[cells[0]], cells[a - 6] + cells[a - 5] * 2, cells.length * 2 - 1, cells.slice(-3)[0], cells.indexOf(9) > -1 ? "has" : "no");
            trace(bump() + bump() * 10, hits, bump() > 3 ? bump() : -bump(), hits);
            var o:Object = {n: 1, "key with space": 2, 3: "three"};
            trace(o.n + o["key with space"], o[3], o["3"], "n" in o && !("m" in o), !("n" in o), delete o.n, "n" in o, typeof o.n == "undefined" ? "gone" : "kept");
            var d:* = null;
            trace(d == undefined, d === undefined, d || "empty", d && d.x, (d || {x: 9}).x, void 0, typeof void 0);
            var f:Number = 10;
            f /= 4;
            f -= .25;
            f *= -1;
            f %= 1.5;
            trace(f, f++, f, 1 / 3 * 3 == 1, 0.1 + 0.2 == 0.3, 0.1 + 0.2, int(0.1 + 0.2 + 0.7), Math.round(-2.5), Math.round(2.5), Math.floor(-0.5));
        }

        private function bump():int {
            return ++hits;
        }

        private static function pick(n:int):String {
            return n == 0 ? "zero" : n == 1 ? "one" : n < 3 ? "few" : "many";
        }

        private static function choose(p:Boolean, q:Boolean):String {
            return (p ? q : !q) ? "first" : p || q ? "second" : "third";
        }
    }
}

class Counter {
    public var value:int;

    public function Counter(start:int) {
        value = start;
    }

    public function next():Counter {
        value++;
        return this;
    }

    public function get label():String {
        return "c" + value;
    }
}
