package {
    import util.clamp;
    import util.MAX_LEVEL;

    public class Main {
        public function Main() {
        }

        public function level(v:int):int {
            return clamp(v, 0, MAX_LEVEL);
        }
    }
}
