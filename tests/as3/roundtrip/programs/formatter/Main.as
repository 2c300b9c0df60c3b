package {
    import flash.display.Sprite;

    // A small printf: %d, %s and %x with a width, zero or space padded, and
    // a left-aligned flag; the padding lives in helpers private to this file.
    public class Main extends Sprite {
        public function Main() {
            trace(format("[%5d|%-4s|%04x]", 42, "ab", 255));
            trace(format("%s=%d%%", "rate", 7));
            trace(format("%08d|%-6d|", -12, 3));
            trace(separated([1, 22, 333], ", "));
        }

        public static function format(pattern:String, ... values):String {
            var out:String = "";
            var next:int = 0;
            var i:int = 0;
            while (i < pattern.length) {
                var c:String = pattern.charAt(i++);
                if (c != "%") {
                    out += c;
                    continue;
                }
                var left:Boolean = pattern.charAt(i) == "-";
                if (left) i++;
                var fill:String = pattern.charAt(i) == "0" ? "0" : " ";
                var width:int = 0;
                while (i < pattern.length && digits.indexOf(pattern.charAt(i)) >= 0)
                    width = width * 10 + int(pattern.charAt(i++));
                var kind:String = pattern.charAt(i++);
                if (kind == "%") {
                    out += "%";
                    continue;
                }
                var text:String = kind == "x" ? uint(values[next++]).toString(16) : String(values[next++]);
                out += left ? padRight(text, width) : padLeft(text, width, fill);
            }
            return out;
        }

        public static function separated(items:Array, separator:String):String {
            var out:String = "";
            for (var i:int = 0; i < items.length; i++)
                out += (i > 0 ? separator : "") + padLeft(String(items[i]), 3, ".");
            return out;
        }
    }
}

const digits:String = "0123456789";

function padLeft(text:String, width:int, fill:String):String {
    var negative:Boolean = fill == "0" && text.charAt(0) == "-";
    if (negative) text = text.substr(1);
    while (text.length + (negative ? 1 : 0) < width) text = fill + text;
    return negative ? "-" + text : text;
}

function padRight(text:String, width:int):String {
    while (text.length < width) text += " ";
    return text;
}
