package {
    import flash.display.Sprite;

    // Text layout helpers: words found with a regular expression in a
    // loop that stores and tests the match, greedy line filling, justify
    // and a template filler.
    public class Main extends Sprite {
        public function Main() {
            var text:String = "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs.";
            var lines:Array = wrap(text, 24);
            trace(lines.length);
            for each (var line:String in lines) trace("|" + justify(line, 24) + "|");
            trace(fill("Hello {name}, you have {count} new {what}{plural}.", {name: "Ada", count: 3, what: "message", plural: "s"}));
            trace(fill("{missing} stays, {{braces}} too", {}));
            trace(initials("  grace   brewster murray hopper "));
        }

        private function words(text:String):Array {
            var re:RegExp = /[^\s]+/g;
            var out:Array = [];
            var m:Object;
            while ((m = re.exec(text)) != null) out.push(m[0]);
            return out;
        }

        private function wrap(text:String, width:int):Array {
            var out:Array = [];
            var current:String = "";
            for each (var w:String in words(text)) {
                if (current.length == 0) current = w;
                else if (current.length + 1 + w.length <= width) current += " " + w;
                else {
                    out.push(current);
                    current = w;
                }
            }
            if (current) out.push(current);
            return out;
        }

        private function justify(line:String, width:int):String {
            var parts:Array = line.split(" ");
            if (parts.length < 2) return line;
            var gaps:int = parts.length - 1;
            var spaces:int = width - line.length + gaps;
            var out:String = parts[0];
            for (var i:int = 1; i < parts.length; i++) {
                var n:int = spaces / gaps + (i <= spaces % gaps ? 1 : 0);
                do {
                    out += " ";
                } while (--n > 0);
                out += parts[i];
            }
            return out;
        }

        private function fill(template:String, values:Object):String {
            var out:String = "";
            var i:int = 0;
            while (i < template.length) {
                var open:int = template.indexOf("{", i);
                if (open < 0) break;
                if (template.charAt(open + 1) == "{") {
                    var end:int = template.indexOf("}}", open);
                    out += template.substring(i, end + 2);
                    i = end + 2;
                    continue;
                }
                var close:int = template.indexOf("}", open);
                var key:String = template.substring(open + 1, close);
                out += template.substring(i, open) + (key in values ? values[key] : "{" + key + "}");
                i = close + 1;
            }
            return out + template.substr(i);
        }

        private function initials(name:String):String {
            return words(name).map(function (w:String, ...rest):String {
                return w.charAt(0).toUpperCase() + ".";
            }).join("");
        }
    }
}
