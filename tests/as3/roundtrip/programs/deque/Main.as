package {
    import flash.display.Sprite;

    // A double-ended queue of linked nodes: links set with chained
    // assignments, whose values (some made by calls that count themselves)
    // must be evaluated once.
    public class Main extends Sprite {
        private var made:int = 0;
        private var head:Node;
        private var tail:Node;
        public var first:Object;
        public var last:Object;

        public function Main() {
            pushBack("b");
            pushBack("c");
            pushFront("a");
            trace(listed(), made);
            var slots:Array = [null, null];
            var mark:Object = {};
            var copy:Object = {};
            mark.seen = copy.seen = slots[1] = fresh("x");
            trace(mark.seen.name, copy.seen.name, slots[1].name, made);
            var n:int;
            n = mark.count = size();
            copy.count = n = size() + 1;
            trace(n, mark.count, copy.count);
            first = last = fresh("y");
            trace(first.name, last.name, made);
            trace(popFront(), popBack(), listed());
        }

        private function fresh(name:String):Node {
            made++;
            return new Node(name);
        }

        private function pushBack(name:String):void {
            var node:Node = fresh(name);
            if (tail == null) {
                head = tail = node;
            } else {
                node.prev = tail;
                tail = tail.next = node;
            }
        }

        private function pushFront(name:String):void {
            var node:Node = fresh(name);
            node.next = head;
            head = head.prev = node;
        }

        private function popFront():String {
            var node:Node = head;
            head = node.next;
            head.prev = node.next = null;
            return node.name;
        }

        private function popBack():String {
            var node:Node = tail;
            tail = node.prev;
            tail.next = node.prev = null;
            return node.name;
        }

        private function size():int {
            var count:int = 0;
            for (var at:Node = head; at != null; at = at.next) count++;
            return count;
        }

        private function listed():String {
            var names:Array = [];
            for (var at:Node = head; at != null; at = at.next) names.push(at.name);
            return names.join(">");
        }
    }
}

class Node {
    public var name:String;
    public var next:Node;
    public var prev:Node;

    public function Node(name:String) {
        this.name = name;
    }
}
