package {
    public class Engine {
        experimental var speed:int = 5;

        public function Engine() {
        }

        public function run():String {
            return "run";
        }

        experimental function run():String {
            return "fast";
        }
    }
}
