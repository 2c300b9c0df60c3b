package {
    import flash.display.Sprite;

    // A message bus: handlers kept per topic with priorities, rest
    // arguments passed on with apply, default parameter values, handlers
    // removed while dispatching, and wildcard topics.
    public class Main extends Sprite {
        private var log:Array = [];

        public function Main() {
            var bus:Bus = new Bus();
            var self:Main = this;
            var count:int = 0;
            var once:Function = function (...args):void {
                log.push("once " + args.join("+"));
                bus.off("job.done", once);
            };
            bus.on("job.done", once);
            bus.on("job.done", function (id:int, ok:Boolean = true):void {
                count++;
                self.log.push("done " + id + " " + ok);
            }, 5);
            bus.on("job.*", record);
            bus.on("job.failed", function (id:int, why:String, ...rest):void {
                log.push("failed " + id + " " + why + (rest.length ? " [" + rest + "]" : ""));
            });
            trace(bus.emit("job.done", 1), bus.emit("job.done", 2, false));
            trace(bus.emit("job.failed", 3, "timeout", "retry", 2));
            trace(bus.emit("mail.sent"), count);
            trace(log.join("\n"));
            trace(bus.topics());
        }

        private function record(...args):void {
            log.push("any " + args.length);
        }
    }
}

class Bus {
    private var handlers:Object = {};

    public function on(topic:String, handler:Function, priority:int = 0):void {
        var list:Array = handlers[topic] || (handlers[topic] = []);
        list.push({handler: handler, priority: priority, order: list.length});
        list.sortOn(["priority", "order"], [Array.NUMERIC | Array.DESCENDING, Array.NUMERIC]);
    }

    public function off(topic:String, handler:Function):Boolean {
        var list:Array = handlers[topic];
        if (!list) return false;
        for (var i:int = list.length - 1; i >= 0; i--) {
            if (list[i].handler === handler) {
                list.splice(i, 1);
                if (list.length == 0) delete handlers[topic];
                return true;
            }
        }
        return false;
    }

    public function emit(topic:String, ...args):int {
        var called:int = 0;
        var dot:int = topic.indexOf(".");
        var names:Array = dot > 0 ? [topic, topic.substr(0, dot) + ".*"] : [topic];
        for each (var name:String in names) {
            if (!handlers.hasOwnProperty(name)) continue;
            for each (var entry:Object in (handlers[name] as Array).concat()) {
                entry.handler.apply(null, args);
                called++;
            }
        }
        return called;
    }

    public function topics():String {
        var out:Array = [];
        for (var t:String in handlers) out.push(t + "(" + handlers[t].length + ")");
        return out.sort().join(" ");
    }
}
