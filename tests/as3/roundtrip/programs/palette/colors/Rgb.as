package colors {
    public class Rgb {
        public var r:int;
        public var g:int;
        public var b:int;

        public function Rgb(r:int, g:int, b:int) {
            this.r = r;
            this.g = g;
            this.b = b;
        }

        public function mix(other:Rgb, amount:Number):Rgb {
            return new Rgb(r + (other.r - r) * amount, g + (other.g - g) * amount, b + (other.b - b) * amount);
        }

        public function toHex():String {
            var text:String = ((r << 16) | (g << 8) | b).toString(16);
            while (text.length < 6) text = "0" + text;
            return "#" + text;
        }
    }
}
