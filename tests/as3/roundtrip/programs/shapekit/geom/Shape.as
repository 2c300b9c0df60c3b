package geom {
    public class Shape implements IShape {
        public static const DEFAULT_SCALE:Number = 1.5;
        public static var created:int = 0;
        protected var _scale:Number = DEFAULT_SCALE;
        protected var label:String;

        public function Shape(name:String) {
            label = name;
            created++;
            // The subclass's override runs before its own constructor body.
            trace("  init", name, kind(), sides());
        }

        protected function kind():String {
            return "shape";
        }

        protected function sides():int {
            return 0;
        }

        public function get scale():Number {
            return _scale;
        }

        public function set scale(value:Number):void {
            _scale = value > 10 ? 10 : value;
        }

        public function get name():String {
            return label;
        }

        public function area():Number {
            throw new Error("abstract: " + label);
        }

        public function describe(verbose:Boolean = false, prefix:String = "-"):String {
            var text:String = prefix + kind() + ":" + label;
            if (verbose) {
                text += "(" + sides() + ")";
            }
            return text;
        }
    }
}
