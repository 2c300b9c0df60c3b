package {
    import flash.display.Sprite;

    // A hex dump of a small packet: radix conversions called straight on
    // number literals and on negative ones.
    public class Main extends Sprite {
        public function Main() {
            var bytes:Array = [0, 15, 16, 127, 128, 255];
            var line:String = "";
            for each (var b:int in bytes) line += hex(b) + " ";
            trace(line);
            trace((255).toString(16), (4096).toString(2).length, -(255).valueOf(), (-255).toString(16));
            trace((3.5).toFixed(2), (1e3).toString(36), (0x7F).toString(8), (-0.5).toFixed(1));
            trace(checksum(bytes), (12).valueOf() + 1);
        }

        private function hex(value:int):String {
            var text:String = value.toString(16);
            return text.length < 2 ? (0).toString() + text : text;
        }

        private function checksum(bytes:Array):String {
            var sum:int = 0;
            for (var i:int = 0; i < bytes.length; i++) sum = (sum + bytes[i]) & 0xFF;
            return (sum ^ 0xFF).toString(16) + ":" + (65535).toString(16).toUpperCase();
        }
    }
}
