package {
    import flash.display.Sprite;

    // A small call router that reaches the built-in methods of arrays and
    // strings through the AS3 namespace: names qualified at run time, the
    // namespace compared and its URI handed out as a string.
    public class Main extends Sprite {
        private var calls:Array = [];

        public function Main() {
            var list:Array = [5, 3, 9];
            route(list, "push", [11]);
            route(list, "reverse", []);
            route("a,b,c", "split", [","]);
            trace(calls.join(" | "));
            trace("uri", builtinUri(), builtinUri().length);
            trace("same", sameSpace(AS3), sameSpace(new Namespace("x")));
            var join:Function = lookUp(list, "join");
            trace("join", join.apply(list, [";"]), spaceOf(AS3));
        }

        private function builtinUri():String {
            return AS3;
        }

        private function sameSpace(ns:Namespace):Boolean {
            return ns == AS3 && ns.uri == builtinUri();
        }

        private function lookUp(target:*, name:String):Function {
            var ns:Namespace = AS3;
            return target.ns::[name] as Function;
        }

        private function spaceOf(ns:Namespace):String {
            return ns.uri.substr(ns.uri.lastIndexOf("/") + 1);
        }

        private function route(target:*, name:String, args:Array):void {
            var method:Function = lookUp(target, name);
            if (method == null) {
                calls.push(name + ": none");
                return;
            }
            var result:* = method.apply(target, args);
            calls.push(name + ": " + (result is Array ? "[" + result.join(",") + "]" : String(result)));
        }
    }
}
