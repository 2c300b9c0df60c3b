package bus {
    public class Hub {
        private var table:Object = {};
        private var order:int = 0;

        public function addEventListener(type:String, listener:Function, useCapture:Boolean = false,
                                         priority:int = 0, useWeakReference:Boolean = false):void {
            var list:Array = table[type] || (table[type] = []);
            for each (var entry:Listener in list) {
                if (entry.callback == listener) {
                    return;
                }
            }
            list.push(new Listener(listener, priority, order++, useWeakReference));
            list.sort(Listener.compare);
        }

        public function removeEventListener(type:String, listener:Function):void {
            var list:Array = table[type];
            if (!list) {
                return;
            }
            for (var i:int = list.length - 1; i >= 0; i--) {
                if (Listener(list[i]).callback == listener) {
                    list.splice(i, 1);
                }
            }
        }

        public function hasEventListener(type:String):Boolean {
            return table[type] != null && table[type].length > 0;
        }

        public function dispatchEvent(signal:Signal):Boolean {
            var list:Array = table[signal.type];
            if (list == null) {
                return false;
            }
            signal.phase = 2;
            for each (var entry:Listener in list.concat()) {
                entry.callback(signal);
                if (signal.stopped) {
                    break;
                }
            }
            return !signal.stopped;
        }
    }
}

class Listener {
    public var callback:Function;
    public var priority:int;
    public var order:int;
    public var weak:Boolean;

    public function Listener(callback:Function, priority:int, order:int, weak:Boolean) {
        this.callback = callback;
        this.priority = priority;
        this.order = order;
        this.weak = weak;
    }

    public static function compare(a:Listener, b:Listener):int {
        if (a.priority != b.priority) {
            return a.priority > b.priority ? -1 : 1;
        }
        return a.order - b.order;
    }
}
