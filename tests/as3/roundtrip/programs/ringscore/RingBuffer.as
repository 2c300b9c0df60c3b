package {
    public class RingBuffer {
        public var head:uint = 0;
        private var slots:Array;
        private var size:uint;

        public function RingBuffer(size:uint) {
            this.size = size;
            slots = new Array(size);
        }

        public function push(value:int):void {
            slots[head] = value;
            head = (head + 1) % size;
        }

        public function items():String {
            var out:Array = [];
            var at:uint = head;
            for (var n:int = 0; n < size; n++) {
                out.push(slots[at]);
                at = (at + 1) % size;
            }
            return out.join(" ");
        }

        // The distance a step back covers, read before and after it.
        public function span():int {
            var idx:uint = head + size;
            var width:int = idx-- - -idx;
            return width + idx;
        }

        public function rewind():String {
            var cursor:* = head;
            var moved:Number = cursor-- - -cursor;
            var back:uint = size;
            var trail:uint = back--;
            return moved + "/" + cursor + "/" + trail + "/" + back;
        }
    }
}
