package {
    public class Main extends Base {
        public static var count:int = 3;
        public static const LIMIT:int = 10;
        private var label:String = "main";

        public function Main() {
            super();
            trace(1);
            trace(2);
            trace(builtins("12.5"), conversions(7, 3), typedLocals(["q"]), increments([1, 2, 3]));
            trace(compound({count: 1}, [4, 5, 6], "0").a, describe(), defaults(1, 2, "y", false, 2.5, 9, 9), twice(4), count);
            trace(operators(5, 9, {k: 1}), operators(0, 0, this));
        }

        public function builtins(x:*):String {
            var s:String = String(x);
            var i:int = int(x);
            var n:int = parseInt("3");
            trace(s, i, n);
            return s + i;
        }

        public function conversions(x:int, y:int):int {
            var q:int = x / y;
            var u:uint = uint(x - y);
            var d:Number = Number(q) / 3;
            return q + u + int(d);
        }

        public function typedLocals(a:Array):String {
            var c:String = a[0];
            var t:Main;
            if (c == null) t = this;
            return c;
        }

        public function increments(arr:Array):int {
            var i:int = 0;
            var j:int = i++ + 10;
            arr[0]++;
            arr[i] += 10;
            return arr[i++] + i + j;
        }

        public function compound(o:Object, arr:Array, k:String):Object {
            o.count++;
            arr[k] -= 2;
            arr[1] *= 3;
            try {
                return {a: arr[0]};
            } catch (e:Error) {
                trace(e);
            }
            return null;
        }

        override public function describe():String {
            var n:String = super.name;
            return n + super.describe();
        }

        public function defaults(a:int, b:* = undefined, c:String = "x", d:Boolean = true, e:Number = 1.5, ...rest):int {
            return a + rest.length;
        }

        public static function twice(v:int):int {
            count += v;
            return v * 2 + LIMIT;
        }

        public function operators(a:int, b:int, o:Object):Boolean {
            var r:int = (a << 2) | (b >> 1) & ~a ^ (a >>> 3);
            var f:Boolean = o is Main || o instanceof Array || "k" in o;
            var m:Main = o as Main;
            delete o.k;
            return f && r != 0 && typeof o == "object" && m != null;
        }
    }
}
