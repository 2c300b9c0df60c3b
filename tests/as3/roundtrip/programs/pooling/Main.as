package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var pool:ParticlePool = new ParticlePool(3);
            var live:Array = [];
            for (var i:int = 0; i < 5; i++) {
                var p:Particle = pool.acquire();
                p.reset(i * 2, -i);
                live.push(p);
            }
            trace(pool.created, pool.available, live.length);
            while (live.length > 2) {
                pool.release(live.pop());
            }
            trace(pool.created, pool.available, Particle(live[1]).describe());
            var again:Particle = pool.acquire();
            trace(again.describe(), again.id, pool.available);

            var door:Door = new Door();
            var commands:Array = ["open", "close", "lock", "open", "unlock", "knock", "open", "open"];
            for each (var command:String in commands) {
                var before:int = door.state;
                var changed:Boolean = door.apply(command);
                trace(command, Door.nameOf(before), "->", Door.nameOf(door.state), changed);
            }
            trace(door.history.join(""));
        }
    }
}

class Particle {
    private static var nextId:int = 1;
    public var id:int;
    public var x:Number;
    public var y:Number;
    public var alive:Boolean;

    public function Particle() {
        id = nextId++;
    }

    public function reset(x:Number, y:Number):Particle {
        this.x = x;
        this.y = y;
        alive = true;
        return this;
    }

    public function describe():String {
        return "#" + id + "(" + x + "," + y + ")" + (alive ? "" : " dead");
    }
}

class ParticlePool {
    private var free:Vector.<Particle>;
    private var limit:int;
    public var created:int;

    public function ParticlePool(prefill:int, limit:int = 4) {
        this.limit = limit;
        free = new Vector.<Particle>();
        while (prefill-- > 0) {
            free.push(make());
        }
    }

    private function make():Particle {
        created++;
        return new Particle();
    }

    public function get available():int {
        return free.length;
    }

    public function acquire():Particle {
        return free.length > 0 ? free.pop() : make();
    }

    public function release(p:Particle):void {
        p.alive = false;
        if (free.length < limit && free.indexOf(p) < 0) {
            free.push(p);
        }
    }
}

class Door {
    public static const OPEN:int = 0;
    public static const CLOSED:int = 1;
    public static const LOCKED:int = 2;
    private static const NAMES:Array = ["open", "closed", "locked"];
    public var state:int = CLOSED;
    public var history:Array = [];

    public static function nameOf(state:int):String {
        return state >= 0 && state < NAMES.length ? NAMES[state] : "?" + state;
    }

    public function apply(command:String):Boolean {
        var next:int = state;
        switch (state) {
            case OPEN:
                if (command == "close") {
                    next = CLOSED;
                }
                break;
            case CLOSED:
                switch (command) {
                    case "open":
                        next = OPEN;
                        break;
                    case "lock":
                        next = LOCKED;
                        break;
                    default:
                        history.push("!");
                }
                break;
            case LOCKED:
                if (command == "unlock") {
                    next = CLOSED;
                } else if (command == "knock") {
                    history.push("?");
                    return false;
                }
                break;
            default:
                throw new Error("bad state " + state);
        }
        history.push(next);
        if (next == state) {
            return false;
        }
        state = next;
        return true;
    }
}
