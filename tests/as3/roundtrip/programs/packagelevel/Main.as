package {
    import flash.display.Sprite;
    import util.clamp;
    import util.MAX_LEVEL;

    public class Main extends Sprite {
        public function Main() {
            trace(level(3));
        }

        public function level(v:int):int {
            return clamp(v, 0, MAX_LEVEL);
        }
    }
}
