package {
    import flash.display.Sprite;

    // An INI and expression reader as hand-written parsers are: character
    // codes switched on, endless loops left by return or break, errors
    // thrown, caught, wrapped and thrown again, finally blocks that count,
    // and values built up with += in loops.
    public class Main extends Sprite {
        private static const TEXT:String = "; settings\n[window]\nwidth = 640\nheight=480 ; inline\ntitle = \"My \\\"App\\\"\"\n\n[ user ]\nname=ann\nflags = 0x1F\nbad line\nratio = -1.5e1\n";
        private var pos:int;
        private var src:String;
        private var opened:int = 0;
        private var closed:int = 0;

        public function Main() {
            var sections:Object = parseIni(TEXT);
            var names:Array = [];
            for (var name:String in sections) names.push(name);
            names.sort();
            for each (var section:String in names) {
                var keys:Array = [];
                for (var key:String in sections[section]) keys.push(key);
                keys.sort();
                var line:String = "[" + section + "]";
                for (var k:int = 0; k < keys.length; k++) line += " " + keys[k] + "=" + sections[section][keys[k]] + ":" + typeof sections[section][keys[k]];
                trace(line);
            }
            for each (var expr:String in ["1 + 2 * 3", "(1 + 2) * 3", "-4 - -2", "2 * (3 + 4) - 10 / 4", "7 %", "8 / (2 - 2)", "((1)", "abc"]) {
                trace(expr, "=>", evaluate(expr), opened, closed);
            }
            trace(unescape("a\\tb\\n\\u0041\\x42\\\\\\q"), classify("Hello, World 42!"));
        }

        private function parseIni(text:String):Object {
            var result:Object = {};
            var current:Object = result[""] = {};
            var lines:Array = text.split("\n");
            for (var n:int = 0; n < lines.length; n++) {
                var raw:String = lines[n];
                var semi:int = raw.indexOf(";");
                var quote:int = raw.indexOf("\"");
                if (semi >= 0 && (quote < 0 || semi < quote)) raw = raw.substr(0, semi);
                var line:String = trim(raw);
                if (!line.length) continue;
                if (line.charAt(0) == "[") {
                    var closing:int = line.lastIndexOf("]");
                    current = result[trim(line.substring(1, closing))] = {};
                    continue;
                }
                var eq:int = line.indexOf("=");
                if (eq < 0) {
                    current["error" + n] = "no '=' in " + line;
                    continue;
                }
                current[trim(line.substr(0, eq))] = value(trim(line.substr(eq + 1)));
            }
            return result;
        }

        private static function value(text:String):* {
            if (text.charAt(0) == "\"") return unescape(text.substring(1, text.length - 1));
            if (text.indexOf("0x") == 0) return parseInt(text, 16);
            var number:Number = Number(text);
            return isNaN(number) ? text : number;
        }

        private static function trim(s:String):String {
            var start:int = 0, end:int = s.length;
            while (start < end && s.charCodeAt(start) <= 32) start++;
            while (end > start && s.charCodeAt(end - 1) <= 32) end--;
            return s.substring(start, end);
        }

        private static function unescape(s:String):String {
            var out:String = "";
            for (var i:int = 0; i < s.length; i++) {
                var c:String = s.charAt(i);
                if (c != "\\") {
                    out += c;
                    continue;
                }
                c = s.charAt(++i);
                switch (c) {
                    case "t": out += "\t"; break;
                    case "n": out += "\n"; break;
                    case "u":
                        out += String.fromCharCode(parseInt(s.substr(i + 1, 4), 16));
                        i += 4;
                        break;
                    case "x":
                        out += String.fromCharCode(parseInt(s.substr(i + 1, 2), 16));
                        i += 2;
                        break;
                    case "\\":
                    case "\"":
                        out += c;
                        break;
                    default:
                        out += "?" + c;
                }
            }
            return out;
        }

        private static function classify(s:String):String {
            var counts:Array = [0, 0, 0, 0, 0];
            for (var i:int = 0; i < s.length; i++) {
                var code:int = s.charCodeAt(i);
                switch (true) {
                    case code >= 65 && code <= 90: counts[0]++; break;
                    case code >= 97 && code <= 122: counts[1]++; break;
                    case code >= 48 && code <= 57: counts[2]++; break;
                    case code == 32: counts[3]++; break;
                    default: counts[4]++;
                }
            }
            return counts.join("/");
        }

        private function evaluate(text:String):String {
            src = text;
            pos = 0;
            try {
                var v:Number = sum();
                skip();
                if (pos < src.length) throw new SyntaxError("junk at " + pos);
                return String(v);
            } catch (e:SyntaxError) {
                return "syntax: " + e.message;
            } catch (e:Error) {
                return "error: " + e.message;
            }
            return "never";
        }

        private function skip():void {
            while (pos < src.length && src.charCodeAt(pos) == 32) pos++;
        }

        private function sum():Number {
            var left:Number = product();
            for (;;) {
                skip();
                var op:int = src.charCodeAt(pos);
                if (op != 43 && op != 45) return left;
                pos++;
                var right:Number = product();
                left = op == 43 ? left + right : left - right;
            }
            return NaN;
        }

        private function product():Number {
            var left:Number = unary();
            while (true) {
                skip();
                var op:String = src.charAt(pos);
                if (op != "*" && op != "/" && op != "%") break;
                pos++;
                var right:Number = unary();
                switch (op) {
                    case "*": left *= right; break;
                    case "/":
                        if (right == 0) throw new Error("division by zero");
                        left /= right;
                        break;
                    case "%": left %= right;
                }
            }
            return left;
        }

        private function unary():Number {
            skip();
            if (src.charAt(pos) == "-") {
                pos++;
                return -unary();
            }
            if (src.charAt(pos) == "(") {
                pos++;
                opened++;
                try {
                    var inner:Number = sum();
                    skip();
                    if (src.charAt(pos++) != ")") throw new SyntaxError("missing )");
                    return inner;
                } catch (e:SyntaxError) {
                    throw new SyntaxError(e.message + " in group");
                } finally {
                    closed++;
                }
            }
            var start:int = pos;
            while (pos < src.length) {
                var c:Number = src.charCodeAt(pos);
                if ((c < 48 || c > 57) && c != 46) break;
                pos++;
            }
            if (start == pos) throw new SyntaxError("number expected at " + pos);
            return Number(src.substring(start, pos));
        }
    }
}
