package geom {
    public class Circle extends Shape {
        public static const SIDES:int = Square.CORNERS * 0;
        private var radius:Number;

        public function Circle(radius:Number, name:String = "circle") {
            super(name);
            this.radius = radius;
        }

        override protected function kind():String {
            return "round " + super.kind();
        }

        override public function area():Number {
            return Math.PI * radius * radius * scale;
        }

        override public function get scale():Number {
            return super.scale + 0.25;
        }

        override public function describe(verbose:Boolean = false, prefix:String = "-"):String {
            return super.describe(verbose, prefix + "o") + " r=" + radius;
        }
    }
}
