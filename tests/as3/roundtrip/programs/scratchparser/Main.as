package {
    import flash.display.Sprite;

    // A settings parser that reuses a scratch variable across types, as
    // quick parsers do: a position, then a piece of text, then a number.
    public class Main extends Sprite {
        public function Main() {
            trace(total("a=1.5;b=2.25;c=x;d=4"));
            trace(keysOf("width=10; height=20 ;depth=;=3"));
            trace(parseList("3,4.5, 6 ,x").join("|"));
            trace(checksum("settings"));
        }

        // Sums the numbers of a "k=v;k=v" text, then names its keys.
        private function total(text:String):String {
            var sum = 0;
            var keys = "";
            for each (var pair:String in text.split(";")) {
                var at:int = pair.indexOf("=");
                if (at < 0) continue;
                keys += pair.substring(0, at);
                var value:Number = Number(pair.substring(at + 1));
                if (!isNaN(value)) sum += value;
            }
            sum = keys + "=" + sum;
            return sum;
        }

        private function keysOf(text:String):String {
            var scratch = 0;
            var out:Array = [];
            while (scratch < text.length) {
                var end:int = text.indexOf(";", scratch);
                if (end < 0) end = text.length;
                var entry:String = text.substring(scratch, end);
                scratch = end + 1;
                var eq:int = entry.indexOf("=");
                if (eq > 0) out.push(entry.substring(0, eq).replace(/\s/g, ""));
            }
            scratch = out.join(",");
            scratch += "!";
            return scratch;
        }

        private function parseList(text:String):Array {
            var parts:Array = text.split(",");
            var result:Array = [];
            for (var i:int = 0; i < parts.length; i++) {
                var piece = parts[i];
                piece = String(piece).replace(/ /g, "");
                piece = Number(piece);
                result.push(isNaN(piece) ? -1 : piece * 2);
            }
            return result;
        }

        private function checksum(text:String):String {
            var sum = 0;
            for (var i:int = 0; i < text.length; i++) sum = (sum * 31 + text.charCodeAt(i)) % 65521;
            sum = "0x" + sum.toString(16);
            return sum;
        }
    }
}
