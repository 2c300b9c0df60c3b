package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            trace(Crc32.CHECK.toString(16), Crc32.computed);
            trace(Crc32.compute("korvex").toString(16), Crc32.compute("").toString(16), Crc32.computed);
        }
    }
}
