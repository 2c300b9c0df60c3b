package {
    use namespace experimental;

    public class Main {
        public function Main() {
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
