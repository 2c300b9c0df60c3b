package {
    public class Countdown {
        public var remaining:int;
        private var marks:Array = [];

        public function Countdown(start:int) {
            remaining = start;
        }

        // Ticks until the count runs out, marking every third tick.
        public function run():String {
            var ticks:int = remaining;
            var log:Array = [];
            while (--ticks > 0) {
                if (ticks % 3 == 0) marks[marks.length] = ticks;
                log.push(ticks);
            }
            var left:int = --remaining;
            log.push(left, remaining -= 2, remaining--, marks.length ? marks[0]-- : -1, marks);
            return log.join(" ");
        }
    }
}
