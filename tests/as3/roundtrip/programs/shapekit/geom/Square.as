package geom {
    public class Square extends Shape {
        public static const CORNERS:int = 4;
        private var side:Number = 1;

        public function Square(side:Number) {
            super("square" + side);
            this.side = side;
        }

        override protected function sides():int {
            return CORNERS;
        }

        override public function area():Number {
            try {
                return super.area();
            } catch (e:Error) {
                trace("  base said", e.message);
            }
            return side * side * _scale;
        }

        override public function set scale(value:Number):void {
            super.scale = value / 2;
        }
    }
}
