package bus {
    public class ScoreEvent extends Signal {
        public static const SCORED:String = "scored";
        public static const RESET:String = "reset";
        public var points:int;
        public var player:String;

        public function ScoreEvent(type:String, points:int, player:String) {
            super(type);
            this.points = points;
            this.player = player;
        }

        override public function clone():Signal {
            return new ScoreEvent(type, points, player);
        }

        override public function toString():String {
            return super.toString().replace("Signal", "ScoreEvent").replace("]", " points=" + points + "]");
        }
    }
}
