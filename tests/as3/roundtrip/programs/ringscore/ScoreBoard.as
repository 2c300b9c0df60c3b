package {
    public class ScoreBoard {
        public static var hits:int = 0;
        public static var misses:uint = 0;
        public static var average:Number = 0.5;
        public var streak:int = 0;
        public var best:int = 0;

        public function hit():int {
            var total:int = ++ScoreBoard.hits;
            var run:int = ++streak;
            if (run > best) best = run;
            return total * 100 + run;
        }

        public function miss():uint {
            var before:uint = ScoreBoard.misses++;
            var lost:int = this.streak--;
            streak = 0;
            return before * 10 + lost;
        }

        public function bonus(points:int):String {
            var kept:int = best += points;
            var level:Number = ++ScoreBoard.average;
            var left:int = --this.best;
            return kept + ":" + level + ":" + left;
        }

        public function summary():String {
            return "hits " + hits + ", misses " + misses + ", best " + best;
        }
    }
}
