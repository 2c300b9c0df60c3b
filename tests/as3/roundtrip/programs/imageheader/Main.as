package {
    import flash.display.Sprite;

    // Reads the size of a JPEG and a PNG picture from their headers: the
    // offset moves on inside the reads, and a marker is kept as it is read.
    public class Main extends Sprite {
        public function Main() {
            var jpeg:Array = [0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00,
                              0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x01, 0x20, 0x02, 0x80, 0x03];
            trace(describe(jpegSize(jpeg)));
            var png:Array = [];
            for each (var word:uint in [0x89504E47, 0x0D0A1A0A, 13, 0x49484452, 640, 480])
                png.push(word >>> 24, word >>> 16 & 255, word >>> 8 & 255, word & 255);
            trace(describe(pngSize(png)));
            trace(describe(jpegSize(png)));
        }

        private function short(data:Array, at:int):uint {
            return at + 1 < data.length ? data[at] << 8 | data[at + 1] : 0;
        }

        private function long(data:Array, at:int):uint {
            return (short(data, at) << 16 | short(data, at + 2)) >>> 0;
        }

        private function jpegSize(data:Array):Object {
            var at:int = 2;
            var marker:uint;
            if (short(data, 0) != 0xFFD8) return null;
            while (at + 4 <= data.length) {
                if (((marker = short(data, at)) & 0xFFF0) == 0xFFC0) {
                    at += 5;
                    return {height: short(data, at), width: short(data, at += 2), marker: marker};
                }
                var length:uint = short(data, at += 2);
                at += length;
            }
            return null;
        }

        private function pngSize(data:Array):Object {
            var at:int = 8;
            var chunk:uint;
            if (long(data, 0) != 0x89504E47) return null;
            if ((chunk = long(data, at += 4)) != 0x49484452) return null;
            return {width: long(data, at += 4), height: long(data, at += 4), chunk: chunk};
        }

        private function describe(size:Object):String {
            return size == null ? "unknown" : size.width + "x" + size.height;
        }
    }
}
