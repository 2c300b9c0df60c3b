package {
    import flash.display.Sprite;

    // A traffic and door state machine with an event queue: states as
    // classes behind an interface, transitions looked up in constant
    // tables, guards combined with && and ||, listeners removed while the
    // queue runs, and counters kept in statics of several classes.
    public class Main extends Sprite {
        public function Main() {
            var door:Machine = new Machine("door", DoorStates.TABLE, "closed");
            var log:Array = [];
            door.listen(function (from:String, to:String, ev:String):void { log.push(from + ">" + to); });
            var once:Function = function (from:String, to:String, ev:String):void {
                log.push("once:" + ev);
                door.unlisten(once);
            };
            door.listen(once);
            for each (var ev:String in ["open", "lock", "close", "lock", "open", "unlock", "unlock", "open", "kick"]) {
                var ok:Boolean = door.fire(ev);
                if (!ok) log.push("!" + ev);
            }
            trace(door.state, log.join(" "), Machine.fired, Machine.refused);
            var light:Machine = new Machine("light", LightStates.table(), "red");
            var cycle:String = "";
            var ticks:int = 0;
            do {
                light.fire("tick");
                cycle += light.state.charAt(0);
            } while (++ticks < 7 && light.state != "off");
            light.fire("fault");
            trace(cycle, light.state, light.history(3), Machine.fired);
            var guard:Guard = new Guard(3);
            var results:Array = [];
            for (var i:int = -1; i <= 5; i++) results.push(guard.allows(i, i % 2 == 0) ? "y" : "n");
            trace(results.join(""), Guard.checks, guard.checks, Guard.limitOf(guard));
        }
    }
}

class DoorStates {
    public static const TABLE:Object = {
        closed: {open: "opened", lock: "locked"},
        opened: {close: "closed"},
        locked: {unlock: "closed"}
    };
}

class LightStates {
    private static var made:int = 0;

    public static function table():Object {
        made++;
        var t:Object = {};
        var order:Array = ["red", "green", "amber"];
        for (var i:int = 0; i < order.length; i++) {
            t[order[i]] = {tick: order[(i + 1) % order.length], fault: "off"};
        }
        t.off = {};
        t.made = made;
        return t;
    }
}

class Machine {
    public static var fired:int;
    public static var refused:int;
    private var name:String;
    private var table:Object;
    private var current:String;
    private var listeners:Array = [];
    private var past:Array = [];

    public function Machine(name:String, table:Object, start:String) {
        this.name = name;
        this.table = table;
        current = start;
    }

    public function get state():String { return current; }

    public function listen(f:Function):void {
        if (listeners.indexOf(f) < 0) listeners.push(f);
    }

    public function unlisten(f:Function):void {
        var at:int = listeners.indexOf(f);
        if (at >= 0) listeners.splice(at, 1);
    }

    public function fire(event:String):Boolean {
        var row:Object = table[current];
        var next:String = row ? row[event] : null;
        if (!next) {
            refused++;
            return false;
        }
        fired++;
        var from:String = current;
        past.push(current);
        current = next;
        for each (var f:Function in listeners.concat()) f(from, next, event);
        return true;
    }

    public function history(count:int):String {
        return past.slice(-count).join(",") + (past.length > count ? "+" + (past.length - count) : "");
    }
}

class Guard {
    public static var checks:int = 0;
    public var checks:int = 0;
    private var limit:int;

    public function Guard(limit:int) {
        this.limit = limit;
    }

    public static function limitOf(g:Guard):int { return g.limit; }

    public function allows(value:int, even:Boolean):Boolean {
        Guard.checks++;
        this.checks += 2;
        return value >= 0 && (value < limit || even && value != 4) || value == -1 && !even;
    }
}
