package {
    import cache.TypeCache;
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            trace(TypeCache.describe(3), TypeCache.describe("Point"), TypeCache.describe(Main), TypeCache.describe(7));
            trace("misses", TypeCache.misses);
            trace(secondsOf("2014-03-09T12:30:15+02:00"), secondsOf("2014-03-09T01:02:03Z"), secondsOf("bad"));
        }

        // Seconds since midnight, in UTC, of an ISO 8601 time stamp.
        private function secondsOf(stamp:String):Number {
            var at:int = stamp.indexOf("T");
            if (at < 0) return NaN;
            var time:String = stamp.substring(at + 1);
            var hours:Number = Number(time.substring(0, 2));
            var minutes:Number = Number(time.substr(3, 2));
            var seconds:Number = Number(time.slice(6, 8));
            var zone:String = time.substring(8);
            var offset:Number = 0;
            if (zone != "Z") {
                offset = Number(zone.substring(1, 3)) * 60 + Number(zone.substring(4, 6));
                if (zone.charAt(0) == "-") offset = -offset;
            }
            return hours * 3600 + (minutes - offset) * 60 + seconds;
        }
    }
}
