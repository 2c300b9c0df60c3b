package app {
    public class Item {
        public static var made:int;
        protected var _name:String;

        public function Item(name:String) {
            _name = name;
            made++;
        }

        public function get name():String {
            return _name;
        }

        public function get label():String {
            return "[" + _name + "]";
        }

        public function cost():Number {
            return 0;
        }

        public function toString():String {
            return label + "=" + cost();
        }
    }
}
