package {
    public class Crc32 {
        private static const POLY:uint = 0xEDB88320;
        private static var table:Array = [];
        fill(table);
        trace("table", table.length);
        // Needs the table the block above fills.
        public static const CHECK:uint = compute("123456789");
        public static var computed:int = 0;

        private const start:uint = POLY ^ 0xFFFFFFFF;
        private var crc:uint;
        // Computed for each instance before the constructor runs.
        private const lengths:Array = [computed];

        public function Crc32() {
            crc = start;
        }

        private static function fill(into:Array):void {
            for (var n:uint = 0; n < 256; n++) {
                var c:uint = n;
                for (var k:int = 0; k < 8; k++) c = (c & 1) ? (POLY ^ (c >>> 1)) : (c >>> 1);
                into[n] = c;
            }
        }

        public static function compute(text:String):uint {
            var crc:Crc32 = new Crc32();
            crc.update(text);
            return crc.value;
        }

        public function update(text:String):void {
            for (var i:int = 0; i < text.length; i++)
                crc = table[(crc ^ text.charCodeAt(i)) & 0xFF] ^ (crc >>> 8);
            computed++;
            lengths.push(text.length);
        }

        public function get sizes():String {
            return lengths.join(",");
        }

        public function get value():uint {
            return crc ^ 0xFFFFFFFF;
        }
    }
}
