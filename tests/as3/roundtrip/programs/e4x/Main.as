package {
    public class Main {
        public function Main() {
        }

        public function find(x:XML, v:String):XMLList {
            return x.item.(@id == v);
        }

        public function names(x:XML):String {
            var s:String = x.@name;
            for each (var c:XML in x.children()) {
                s += c.name();
            }
            return s + x..leaf.length();
        }
    }
}
