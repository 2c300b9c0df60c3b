package app {
    public class Catalog {
        public static const VERSION:String = "v" + 2;
        public static const defaults:Object = {currency: "EUR", tax: 0.2};
        private static var instances:Vector.<Catalog> = new Vector.<Catalog>();
        private var items:Array = [];
        public var visits:int;

        {
            trace("static init", VERSION, instances.length);
        }

        public function Catalog() {
            instances.push(this);
        }

        public static function get size():int {
            var count:int = 0;
            for each (var c:Catalog in instances) {
                count += c.items.length;
            }
            return count;
        }

        public function add(item:Item):Catalog {
            items.push(item);
            return this;
        }

        public function find(name:String):Item {
            for each (var item:Item in items) {
                if (item.name == name) {
                    return item;
                }
            }
            return null;
        }

        public function names():String {
            return items.map(function(item:Item, ... rest):String {
                return item.name;
            }).join(",");
        }

        public function total():Number {
            var sum:Number = 0;
            items.forEach(function(item:Item, index:int, all:Array):void {
                sum += item.cost() * (1 + defaults.tax);
            });
            return sum;
        }

        public function map(f:Function):Array {
            var out:Array = [];
            for (var i:int = 0; i < items.length; i++) {
                out.push(f(items[i]));
            }
            return out;
        }

        public function counter():Object {
            var self:Catalog = this;
            var n:int = 0;
            return {
                step: function():void {
                    n++;
                    self.visits += n;
                },
                value: function():int {
                    return n * 10 + self.items.length;
                }
            };
        }
    }
}
