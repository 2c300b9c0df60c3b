package {
    import flash.display.Sprite;

    // A small arithmetic lexer and parser: cursors moved by increments inside expressions.
    public class Main extends Sprite {
        private var source:String;
        private var pos:int = 0;
        private var toks:Array = [];
        private var nextId:int = 100;
        private var depth:int = 3;

        public function Main() {
            trace(tokenize("12+(3*41)-7").join(" "));
            trace(evaluate("12+(3*41)-7"), evaluate("2*(5+5)"));
            trace(ids(3).join(","), nextId);
            var counts:Array = [5, 0];
            trace(bump(counts), counts.join(","));
            trace(drain(), depth);
            trace(mixed(4));
            var lines:Array = ["a", "b", null, "c"];
            trace(readAll(lines));
        }

        private function tokenize(text:String):Array {
            var out:Array = [];
            var i:int = 0;
            while (i < text.length) {
                var c:String = text.charAt(i);
                if (c >= "0" && c <= "9") {
                    var start:int = i;
                    while (i < text.length && text.charAt(i) >= "0" && text.charAt(i) <= "9") i++;
                    out.push(text.substring(start, i));
                } else {
                    out.push(text.charAt(i++));
                }
            }
            return out;
        }

        private function evaluate(text:String):int {
            toks = tokenize(text);
            pos = 0;
            return sum();
        }

        private function sum():int {
            var v:int = product();
            while (pos < toks.length && (toks[pos] == "+" || toks[pos] == "-")) {
                var op:String = toks[pos++];
                v = op == "+" ? v + product() : v - product();
            }
            return v;
        }

        private function product():int {
            var v:int = atom();
            while (pos < toks.length && toks[pos] == "*") {
                ++pos;
                v *= atom();
            }
            return v;
        }

        private function atom():int {
            var t:String = toks[pos++];
            if (t == "(") {
                var v:int = sum();
                pos++;
                return v;
            }
            return parseInt(t);
        }

        private function ids(n:int):Array {
            var out:Array = [];
            for (var k:int = 0; k < n; k++) {
                var id:int = nextId++;
                out.push(id);
            }
            return out;
        }

        private function bump(counts:Array):int {
            var before:int = counts[0]++;
            var after:int = ++counts[1];
            return before * 10 + after;
        }

        private function drain():int {
            var turns:int = 0;
            while (--depth > 0) turns++;
            return turns;
        }

        private function mixed(p:int):String {
            var a:int = p++ + ++p;
            var b:int = ++p;
            var list:Array = [1, 2, 3];
            var j:int = 2;
            var c:int = --list[j - 1];
            return a + " " + b + " " + c + " " + j + " " + list.join("");
        }

        private function readAll(lines:Array):String {
            var at:int = 0;
            var line:String;
            var text:String = "";
            while ((line = lines[at++]) != null) {
                text += line;
            }
            return text + at;
        }
    }
}
