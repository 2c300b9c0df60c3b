package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            trace(Crc32.CHECK.toString(16), Crc32.computed);
            trace(Crc32.compute("korvex").toString(16), Crc32.compute("").toString(16), Crc32.computed);
            var crc:Crc32 = new Crc32();
            crc.update("ab");
            crc.update("cde");
            trace(crc.value.toString(16), crc.sizes);
        }
    }
}
