package {
    import flash.display.Sprite;
    

    // A small JSON reader and writer: a character-code switch, recursion,
    // escapes, sorted keys, and errors thrown with their position.
    public class Main extends Sprite {
        public function Main() {
            var texts:Array = [
                '{"name":"korv","tags":["a","b\\n"],"n":-12.5e1,"ok":true,"none":null}',
                '[1, 2, [3, {"x": "\\u0041"}], false]',
                '{"bad": [1, 2}',
                '"unterminated'
            ];
            for each (var text:String in texts) {
                try {
                    var value:* = new Reader(text).read();
                    trace(Writer.write(value));
                } catch (e:SyntaxError) {
                    trace("error", e.message);
                } finally {
                    trace("--");
                }
            }
            var seen:Object = {};
            var counts:Array = [];
            for each (var word:String in "b a c a b a".split(" ")) {
                seen[word] = (seen[word] || 0) + 1;
            }
            for (var k:String in seen) counts.push(k + "=" + seen[k]);
            counts.sort();
            trace(counts.join(","));
        }
    }
}

class Reader {
    private var text:String;
    private var pos:int = 0;

    public function Reader(text:String) {
        this.text = text;
    }

    public function read():* {
        var v:* = value();
        skip();
        if (pos < text.length) fail("trailing text");
        return v;
    }

    private function fail(why:String):void {
        throw new SyntaxError(why + " at " + pos);
    }

    private function skip():void {
        while (pos < text.length) {
            var c:int = text.charCodeAt(pos);
            if (c != 32 && c != 9 && c != 10 && c != 13) break;
            pos++;
        }
    }

    private function value():* {
        skip();
        var c:int = text.charCodeAt(pos);
        switch (c) {
            case 123: return object();
            case 91: return array();
            case 34: return string();
            case 116: expect("true"); return true;
            case 102: expect("false"); return false;
            case 110: expect("null"); return null;
            default:
                if (c == 45 || (c >= 48 && c <= 57)) return number();
                fail("unexpected " + text.charAt(pos));
        }
        return undefined;
    }

    private function expect(word:String):void {
        if (text.substr(pos, word.length) != word) fail("expected " + word);
        pos += word.length;
    }

    private function number():Number {
        var start:int = pos;
        while (pos < text.length && "+-0123456789.eE".indexOf(text.charAt(pos)) >= 0) pos++;
        return Number(text.substring(start, pos));
    }

    private function string():String {
        var out:String = "";
        pos++;
        while (true) {
            if (pos >= text.length) fail("unterminated string");
            var ch:String = text.charAt(pos++);
            if (ch == '"') return out;
            if (ch != "\\") {
                out += ch;
                continue;
            }
            var esc:String = text.charAt(pos++);
            switch (esc) {
                case "n": out += "\n"; break;
                case "t": out += "\t"; break;
                case "u":
                    out += String.fromCharCode(parseInt(text.substr(pos, 4), 16));
                    pos += 4;
                    break;
                default: out += esc;
            }
        }
        return out;
    }

    private function array():Array {
        var out:Array = [];
        pos++;
        skip();
        if (text.charAt(pos) == "]") { pos++; return out; }
        do {
            out.push(value());
            skip();
        } while (text.charAt(pos++) == ",");
        if (text.charAt(pos - 1) != "]") fail("expected ]");
        return out;
    }

    private function object():Object {
        var out:Object = {};
        pos++;
        skip();
        if (text.charAt(pos) == "}") { pos++; return out; }
        for (;;) {
            skip();
            var key:String = string();
            skip();
            if (text.charAt(pos++) != ":") fail("expected :");
            out[key] = value();
            skip();
            var sep:String = text.charAt(pos++);
            if (sep == "}") break;
            if (sep != ",") fail("expected , or }");
        }
        return out;
    }
}

class Writer {
    public static function write(v:*):String {
        if (v === null) return "null";
        if (v is Boolean || v is Number) return String(v);
        if (v is String) return quote(v);
        var parts:Array = [];
        if (v is Array) {
            for (var i:int = 0; i < v.length; i++) parts.push(write(v[i]));
            return "[" + parts.join(",") + "]";
        }
        var keys:Array = [];
        for (var k:String in v) keys.push(k);
        keys.sort();
        for each (var key:String in keys) parts.push(quote(key) + ":" + write(v[key]));
        return "{" + parts.join(",") + "}";
    }

    private static function quote(s:String):String {
        return '"' + s.replace(/\\/g, "\\\\").replace(/"/g, '\\"').replace(/\n/g, "\\n") + '"';
    }
}
