package {
    import flash.display.Sprite;

    use namespace experimental;

    public class Main extends Sprite {
        public function Main() {
            trace(speedOf(new Engine()), space());
        }

        public function speedOf(e:Engine):int {
            return e.experimental::speed;
        }

        public function space():Object {
            var n:* = experimental;
            return n;
        }
    }
}
