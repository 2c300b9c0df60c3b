package geom {
    public class Units {
        public static const SCALE:Number = Shape.DEFAULT_SCALE * 10;
        public static var lookups:int = 0;
        public static const LABEL:String = "u" + SCALE + "/" + Circle.SIDES;

        public static function label(suffix:String):String {
            lookups++;
            return LABEL + suffix;
        }
    }
}
