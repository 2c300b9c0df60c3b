package {
    public class Base {
        public var name:String = "base";
        public function describe():String {
            return name;
        }
    }
}
