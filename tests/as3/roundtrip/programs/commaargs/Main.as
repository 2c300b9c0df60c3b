package {
import flash.display.Sprite;

// An audit trail: the values of a report line are computed in order, with
// bookkeeping written as comma expressions inside the argument lists.
public class Main extends Sprite {
    private var hits:int = 0;
    private var order:Array = [];

    public function Main() {
        trace(label("a"), (bump(), bump(), hits));
        trace(f() + g(), (bump(), bump(), hits));
        var total:int = add(step("x"), (bump(), hits * 10));
        var line:String = describe(new Entry(hits), (bump(), order.length));
        trace(total, line, order.join(""));
    }

    private function bump():void { hits++; order.push("b"); }
    private function f():int { order.push("f"); return hits; }
    private function g():int { order.push("g"); return hits * 2; }
    private function label(s:String):String { order.push(s); return s + hits; }
    private function step(s:String):int { order.push(s); return hits; }
    private function add(a:int, b:int):int { return a + b; }
    private function describe(e:Entry, n:int):String { return e.value + "/" + n; }
}
}

class Entry {
    public var value:int;
    public function Entry(v:int) { value = v; }
}
