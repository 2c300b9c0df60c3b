package {
    import flash.display.Sprite;

    // An event bus whose listeners list is kept in a namespace of the
    // class's own, declared without a URI, so only code that opens it
    // reaches the plumbing.
    public class Main extends Sprite {
        public namespace plumbing;

        plumbing var listeners:Object = {};
        plumbing var open:String = "idle";
        private var log:Array = [];

        public function Main() {
            on("save", function (data:String):void { log.push("saved " + data); });
            on("save", function (data:String):void { log.push("count " + data.length); });
            on("quit", function (data:String):void { log.push("bye"); });
            emit("save", "draft");
            emit("quit", "");
            emit("none", "x");
            trace(log.join("; "));
            trace(plumbing::open, state());
        }

        plumbing function add(type:String, listener:Function):void {
            var list:Array = plumbing::listeners[type] || (plumbing::listeners[type] = []);
            list.push(listener);
            plumbing::open = "listening";
        }

        public function on(type:String, listener:Function):void {
            plumbing::add(type, listener);
        }

        public function emit(type:String, data:String):int {
            var list:Array = plumbing::listeners[type];
            if (!list) return 0;
            for each (var listener:Function in list) listener(data);
            plumbing::open = "emitted " + type;
            return list.length;
        }

        private function state():String {
            return plumbing::open + "/" + plumbing::count();
        }

        plumbing function count():int {
            var n:int = 0;
            for (var key:String in plumbing::listeners) n++;
            return n;
        }
    }
}
