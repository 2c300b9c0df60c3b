package {
    import flash.display.Sprite;

    public class Base extends Sprite {
        public var name:String = "base";
        public function describe():String {
            return name;
        }
    }
}
