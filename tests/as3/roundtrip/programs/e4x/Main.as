package {
    public class Main {
        public function Main() {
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
