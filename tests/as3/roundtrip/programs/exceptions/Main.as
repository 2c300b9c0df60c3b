package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        private var log:Array = [];

        public function Main() {
            trace(tryFinally(2), tryCatchFinally(-1), tryCatchFinally(3), returnInTry(2.5), twoCatches(null), twoCatches({}), log.join(","));
            try { throws(7); } catch (e:*) { trace("caught", e); }
        }

        public function tryFinally(n:int):int {
            try {
                n = n * 2;
            } finally {
                log.push(n);
            }
            return n;
        }

        public function tryCatchFinally(n:int):int {
            try {
                n = n / 0;
            } catch (e:Error) {
                log.push(e.message);
            } finally {
                log.push(n);
            }
            return n;
        }

        public function returnInTry(n:Number):int {
            try {
                return int(n);
            } finally {
                log.push(n);
            }
            return 0;
        }

        public function twoCatches(o:Object):String {
            try {
                o.run();
            } catch (e:TypeError) {
                return "type";
            } catch (e2:Error) {
                return "error";
            }
            return "ok";
        }

        public function throws(n:int):void {
            if (n < 0) throw new Error("negative");
        }
    }
}
