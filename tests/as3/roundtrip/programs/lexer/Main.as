package {
    import flash.display.Sprite;

    // A template and log-line lexer: string literals full of escapes
    // (unicode, hex, tabs, both quotes, characters outside the BMP),
    // RegExp literals with flags, exec loops that walk lastIndex, replace
    // with callbacks and split on patterns.
    public class Main extends Sprite {
        private static const WORD:RegExp = /[a-z_]\w*/gi;
        private static const NUMBER:RegExp = /^-?(\d+)(?:\.(\d*))?(e[+-]?\d+)?$/i;
        private static const SEP:String = "\t|\t";

        public function Main() {
            var samples:Array = ["tab\there", "quote\"s and 'single'", 'single \'in\' double "x"', "back\\slash",
                                 "nl\nline", "cr\r\n", "\u00e9t\u00e9 \x41\x42", "snow\u2603man", "face \uD83D\uDE00!",
                                 "nul\u0000mid", "\v\f\b", "</script>", "\u200b", "€"];
            for (var i:int = 0; i < samples.length; i++) {
                var s:String = samples[i];
                trace(i, s.length, codes(s), escape(s), quote(s));
            }
            trace(SEP.length, SEP.charCodeAt(0), "a" + SEP + "b");
            trace(tokens("alpha = beta_2 + 3.5e2 * Gamma; // done"));
            for each (var n:String in ["12", "-0.5", "3.", "1e9", "x1", "7.25E-3"]) {
                var m:Object = NUMBER.exec(n);
                trace(n, m ? m.length + ":" + m[1] + ":" + m[2] + ":" + m[3] : "no");
            }
            trace(render("Hi {name}, you owe {amount} ({missing}) {{literal}}", {name: "Ann", amount: 12.5}));
            trace("2026-12-18 10:22:01 WARN [net] timeout after 30s".split(/\s+/).join("|"));
            trace(camel("some_long-identifier name"), snake("SomeHTTPThingV2"));
            var sticky:RegExp = /o/g;
            var found:Array = [];
            while (sticky.exec("foo boo zoo") != null) found.push(sticky.lastIndex);
            trace(found.join(","), sticky.lastIndex, sticky.global, sticky.ignoreCase, sticky.multiline, sticky.source);
            var multi:RegExp = /^(\w+):\s*(.*)$/gm;
            var headers:String = "Host: example\nAccept: */*\nX-Empty:\n";
            var result:Object;
            var names:Array = [];
            while ((result = multi.exec(headers))) names.push(result[1] + "=" + result[2].length + "@" + result.index);
            trace(names.join(" "));
            var dots:RegExp = new RegExp("a.c", "s");
            trace(dots.test("a\nc"), /a.c/.test("a\nc"), /\u0041\x42[\t ]/.test("AB\t"), String(/[\/\]]+/.exec("x/]/y")));
            trace("a-b_c".replace(/[-_]/g, "$&$&"), "price: 5".replace(/(\d+)/, "$$$1.00"), "xAyBz".search(/[A-Z]/));
            trace("one two  three".match(/\w+/g).length, "none".match(/\d/), "a,b;c d".split(/[,; ]/).length);
        }

        private static function codes(s:String):String {
            var out:Array = [];
            for (var i:int = 0; i < s.length && i < 4; i++) out.push(s.charCodeAt(i).toString(16));
            return out.join(".");
        }

        private static function escape(s:String):String {
            var out:String = "";
            for (var i:int = 0; i < s.length; i++) {
                var c:Number = s.charCodeAt(i);
                switch (c) {
                    case 9: out += "\\t"; break;
                    case 10: out += "\\n"; break;
                    case 13: out += "\\r"; break;
                    case 34: out += '\\"'; break;
                    case 92: out += "\\\\"; break;
                    default:
                        if (c < 32 || c > 126) {
                            var h:String = "000" + c.toString(16);
                            out += "\\u" + h.substr(h.length - 4);
                        } else {
                            out += s.charAt(i);
                        }
                }
            }
            return out;
        }

        private static function quote(s:String):String {
            return "'" + s.replace(/\\/g, "\\\\").replace(/'/g, "\\'").replace(/[\x00-\x1f]/g, "?") + "'";
        }

        private static function tokens(src:String):String {
            var out:Array = [];
            WORD.lastIndex = 0;
            var m:Object;
            while ((m = WORD.exec(src)) != null) {
                out.push(m[0] + "@" + m.index);
                if (WORD.lastIndex > 30) break;
            }
            var restAt:int = WORD.lastIndex;
            WORD.lastIndex = 0;
            return out.join(" ") + " rest=" + restAt;
        }

        private static function render(template:String, values:Object):String {
            return template.replace(/\{(\{?)(\w+)\}(\}?)/g, function (all:String, open:String, key:String, close:String, at:int, whole:String):String {
                if (open && close) return "{" + key + "}";
                return values.hasOwnProperty(key) ? String(values[key]) : "<" + key + "?" + at + ">";
            });
        }

        private static function camel(s:String):String {
            return s.replace(/[-_ ]+(\w)/g, function (...args):String { return String(args[1]).toUpperCase(); });
        }

        private static function snake(s:String):String {
            return s.replace(/([a-z\d])([A-Z])/g, "$1_$2").replace(/([A-Z]+)([A-Z][a-z])/g, "$1_$2").toLowerCase();
        }
    }
}
