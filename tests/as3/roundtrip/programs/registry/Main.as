package {
    import flash.display.Sprite;
    import app.Catalog;
    import app.Item;
    import app.PricedItem;

    public class Main extends Sprite {
        public function Main() {
            trace(Catalog.VERSION, Catalog.defaults.currency, Catalog.size);
            var catalog:Catalog = new Catalog();
            catalog.add(new Item("pen"));
            catalog.add(new PricedItem("ink", 3.5));
            catalog.add(new PricedItem("pad", 12, 0.25));
            trace(Catalog.size, catalog.names(), catalog.total().toFixed(2));
            var pad:PricedItem = catalog.find("pad") as PricedItem;
            pad.price = -4;
            trace(pad.price, pad.label, pad, catalog.find("nope"));
            var labels:Array = catalog.map(function(item:Item):String {
                return item.label.toUpperCase();
            });
            trace(labels.join("/"), Item.made, Helper.twice("ab"), Helper.calls);
            var counter:Object = catalog.counter();
            counter.step();
            counter.step();
            trace(counter.value(), catalog.visits);
        }
    }
}

class Helper {
    public static var calls:int = 0;

    public static function twice(text:String):String {
        calls++;
        return text + text;
    }
}
