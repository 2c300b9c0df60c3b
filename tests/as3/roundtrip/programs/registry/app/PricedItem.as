package app {
    public class PricedItem extends Item {
        private var _price:Number;
        private var discount:Number;

        public function PricedItem(name:String, price:Number, discount:Number = 0) {
            super(name);
            this.price = price;
            this.discount = discount;
        }

        public function get price():Number {
            return _price;
        }

        public function set price(value:Number):void {
            _price = Math.max(0, value);
        }

        override public function get label():String {
            return super.label + (discount > 0 ? "*" : "");
        }

        override public function cost():Number {
            return _price * (1 - discount) + super.cost();
        }
    }
}
