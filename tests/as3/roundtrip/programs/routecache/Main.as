package {
    import flash.display.Sprite;

    // A route table with a memo: lookups test the value they just fetched
    // inside a conditional, as caching code does.
    public class Main extends Sprite {
        private var routes:Object = {};
        private var memo:Object = {};
        private var misses:int = 0;

        public function Main() {
            add("/home", "HomeView", 1);
            add("/list", "ListView", 2);
            var paths:Array = ["/home", "/list", "/none", "/home"];
            for each (var path:String in paths) {
                trace(path, view(path), weight(path), label(path));
            }
            trace("misses", misses);
        }

        private function add(path:String, view:String, weight:int):void {
            routes[path] = [view, weight];
        }

        private function find(path:String):Array {
            var found:Array = routes[path] as Array;
            if (!found) misses++;
            return found;
        }

        private function view(path:String):String {
            var entry:Array;
            var name:String = (entry = find(path)) ? entry[0] : "NotFound";
            return name;
        }

        private function weight(path:String):int {
            var entry:Array;
            return (entry = memo[path]) ? entry[1] : (memo[path] = find(path) || [null, -1])[1];
        }

        private function label(path:String):String {
            var n:int;
            return (n = path.length) > 4 ? path.substr(1) + n : "short";
        }
    }
}
