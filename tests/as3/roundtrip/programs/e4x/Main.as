package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var x:* = <list name="L"><item id="a">one</item><item id="b"><leaf/>two</item></list>;
            trace(find(x, "b").toXMLString(), names(x));
        }

        public function find(x:*, v:String):* {
            return x.item.(@id == v);
        }

        public function names(x:*):String {
            var s:String = x.@name;
            for each (var c:* in x.children()) {
                s += c.name();
            }
            return s + x..leaf.length();
        }
    }
}
