package {
    import flash.display.Sprite;

    // A* over a small grid map with a binary heap of open nodes, a
    // heuristic passed as a function value and a path walked back from the goal.
    public class Main extends Sprite {
        private static const MAP:Array = [
            "S....#....",
            ".##..#.##.",
            "..#....#..",
            ".##.####..",
            "....#...#G"
        ];
        public static const WALL:String = "#";

        private var width:int;
        private var height:int;
        private var cells:Vector.<int>;
        private var expanded:int = 0;

        public function Main() {
            height = MAP.length;
            width = String(MAP[0]).length;
            cells = new Vector.<int>(width * height, true);
            var start:int = -1, goal:int = -1;
            for (var y:int = 0; y < height; y++) {
                var row:String = MAP[y];
                for (var x:int = 0; x < width; x++) {
                    var c:String = row.charAt(x);
                    if (c == WALL) cells[y * width + x] = 1;
                    else if (c == "S") start = y * width + x;
                    else if (c == "G") goal = y * width + x;
                }
            }
            var manhattan:Function = function (a:int, b:int):int {
                return Math.abs(a % width - b % width) + Math.abs(int(a / width) - int(b / width));
            };
            var path:Vector.<int> = search(start, goal, manhattan);
            trace("length", path.length, "expanded", expanded);
            trace(render(path));
            trace("none", search(start, 11, manhattan) == null);
        }

        private function neighbours(i:int):Array {
            var out:Array = [];
            var x:int = i % width, y:int = i / width;
            if (x > 0 && !cells[i - 1]) out.push(i - 1);
            if (x < width - 1 && !cells[i + 1]) out.push(i + 1);
            if (y > 0 && !cells[i - width]) out.push(i - width);
            if (y < height - 1 && !cells[i + width]) out.push(i + width);
            return out;
        }

        private function search(start:int, goal:int, h:Function):Vector.<int> {
            var open:Heap = new Heap();
            var cost:Object = {};
            var from:Object = {};
            cost[start] = 0;
            open.push(start, h(start, goal));
            while (!open.empty) {
                var cur:int = open.pop();
                expanded++;
                if (cur == goal) {
                    var path:Vector.<int> = new <int>[cur];
                    while (from[cur] !== undefined) {
                        cur = from[cur];
                        path.unshift(cur);
                    }
                    return path;
                }
                for each (var n:int in neighbours(cur)) {
                    var g:int = cost[cur] + 1;
                    if (n in cost && cost[n] <= g) continue;
                    cost[n] = g;
                    from[n] = cur;
                    open.push(n, g + h(n, goal));
                }
            }
            return null;
        }

        private function render(path:Vector.<int>):String {
            var lines:Array = [];
            for (var y:int = 0; y < height; y++) {
                var s:String = "";
                for (var x:int = 0; x < width; x++) {
                    var i:int = y * width + x;
                    s += cells[i] ? "#" : (path.indexOf(i) >= 0 ? "*" : ".");
                }
                lines.push(s);
            }
            return lines.join("\n");
        }
    }
}

class Heap {
    private var keys:Array = [];
    private var prios:Array = [];

    public function get empty():Boolean {
        return keys.length == 0;
    }

    public function push(key:int, prio:Number):void {
        var i:int = keys.length;
        keys[i] = key;
        prios[i] = prio;
        while (i > 0) {
            var p:int = (i - 1) >> 1;
            if (prios[p] <= prios[i]) break;
            swap(i, p);
            i = p;
        }
    }

    public function pop():int {
        var top:int = keys[0];
        var last:int = keys.length - 1;
        swap(0, last);
        keys.pop();
        prios.pop();
        var i:int = 0;
        for (;;) {
            var l:int = i * 2 + 1, r:int = l + 1, m:int = i;
            if (l < keys.length && prios[l] < prios[m]) m = l;
            if (r < keys.length && prios[r] < prios[m]) m = r;
            if (m == i) break;
            swap(i, m);
            i = m;
        }
        return top;
    }

    private function swap(a:int, b:int):void {
        var k:* = keys[a]; keys[a] = keys[b]; keys[b] = k;
        var p:* = prios[a]; prios[a] = prios[b]; prios[b] = p;
    }
}
