package model {
    public class Cart {
        public var items:Vector.<Item> = new Vector.<Item>();

        public function add(item:Item):Cart {
            for each (var held:Item in items) {
                if (held.name == item.name) {
                    held.count += item.count;
                    return this;
                }
            }
            items.push(item);
            return this;
        }

        public function total():int {
            var sum:int = 0;
            for (var i:int = 0; i < items.length; i++) sum += items[i].total;
            return sum;
        }
    }
}
