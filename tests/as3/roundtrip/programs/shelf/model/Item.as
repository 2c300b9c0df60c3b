package model {
    public class Item {
        public var name:String;
        public var cents:int;
        public var count:int;

        public function Item(name:String, cents:int, count:int = 1) {
            this.name = name;
            this.cents = cents;
            this.count = count;
        }

        public function get total():int {
            return cents * count;
        }
    }
}
