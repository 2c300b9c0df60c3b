package {
    public class EventBus {
        private var listeners:Object = {};
        private var fired:Object = {};
        public var total:int;

        public function on(name:String):void {
            listeners[name] ||= 0;
            listeners[name]++;
        }

        public function scale(factor:int):int {
            var sum:int = 0;
            for (var name:String in listeners) sum += listeners[name] *= factor;
            return sum;
        }

        public function fire(name:String):String {
            var count:int = listeners[name] | 0;
            total += count;
            var seen:int = fired[name] = (fired[name] | 0) + 1;
            var label:String = name;
            label += ":" + count;
            label += "/" + seen;
            return label;
        }
    }
}
