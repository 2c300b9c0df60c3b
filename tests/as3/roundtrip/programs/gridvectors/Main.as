package {
    import flash.display.Sprite;

    // A tile map over typed vectors: vectors of a class and of vectors,
    // fixed-length vectors that refuse to grow, vector literals, sorting
    // with comparators, filter/map/some/every, conversions between Array and
    // Vector, and index arithmetic over a flat grid.
    public class Main extends Sprite {
        private var tiles:Vector.<Tile>;
        private var width:int;
        private var height:int;

        public function Main() {
            width = 5;
            height = 4;
            tiles = new Vector.<Tile>(width * height, true);
            for (var y:int = 0; y < height; y++)
                for (var x:int = 0; x < width; x++)
                    tiles[y * width + x] = new Tile(x, y, (x * 7 + y * 3) % 5);
            trace(tiles.length, tiles.fixed, row(0), row(3));
            try {
                tiles.push(new Tile(0, 0, 0));
            } catch (e:RangeError) {
                trace("fixed push", e is RangeError, tiles.length);
            }
            try {
                tiles[tiles.length] = null;
            } catch (e:RangeError) {
                trace("fixed set", e.name);
            }
            var walls:Vector.<Tile> = tiles.filter(function (t:Tile, i:int, v:Vector.<Tile>):Boolean { return t.cost == 0; });
            var wallKeys:Array = [];
            walls.forEach(function (t:Tile, i:int, v:Vector.<Tile>):void { wallKeys.push(t.key); }, null);
            trace(walls.length, walls.fixed, wallKeys.join(" "));
            var byCost:Vector.<Tile> = tiles.concat();
            byCost.fixed = false;
            byCost.sort(function (a:Tile, b:Tile):Number { return b.cost - a.cost || a.x - b.x || a.y - b.y; });
            trace(byCost.slice(0, 4).join(" "), byCost.fixed, byCost.indexOf(tiles[7]), byCost.lastIndexOf(null));
            var grid:Vector.<Vector.<int>> = new Vector.<Vector.<int>>();
            for (y = 0; y < height; y++) {
                var line:Vector.<int> = new Vector.<int>(width);
                for (x = 0; x < width; x++) line[x] = tiles[y * width + x].cost;
                grid.push(line);
            }
            grid[1][2] += 10;
            grid[2].reverse();
            trace(grid.join(" / "), grid[1][2], grid.length, grid[0].length);
            var primes:Vector.<uint> = new <uint>[2, 3, 5, 7, 11];
            primes.push(13, 17);
            primes.unshift(1);
            var removed:Vector.<uint> = primes.splice(0, 1);
            trace(primes, removed, primes.indexOf(13), primes.length, primes.join("+"));
            var names:Vector.<String> = new <String>["delta", "alpha", "charlie", "bravo"];
            names.sort(0);
            trace(names.join(","), names.length, names.pop(), names.shift(), names);
            var floats:Vector.<Number> = new Vector.<Number>(3);
            floats[0] = 1 / 3;
            floats[2] = -0.5;
            var ints:Vector.<int> = new Vector.<int>();
            for each (var g:Number in floats) ints.push(g * 3);
            var back:Array = [];
            for each (var f:Number in floats) back.push(f.toFixed(2));
            trace(back, ints, floats[1], ints.length);
            trace(neighbours(0, 0), neighbours(2, 2), neighbours(4, 3), path(0, 0, 4, 3));
        }

        private function row(y:int):String {
            var out:String = "";
            for (var x:int = 0; x < width; x++) out += tiles[y * width + x].cost;
            return out;
        }

        private function neighbours(x:int, y:int):int {
            var n:int = 0;
            for (var dy:int = -1; dy <= 1; dy++) {
                for (var dx:int = -1; dx <= 1; dx++) {
                    if (!dx && !dy) continue;
                    var nx:int = x + dx, ny:int = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    if (tiles[ny * width + nx].cost > 0) n++;
                }
            }
            return n;
        }

        private function path(sx:int, sy:int, tx:int, ty:int):String {
            var dist:Vector.<int> = new Vector.<int>(tiles.length, true);
            for (var i:int = 0; i < dist.length; i++) dist[i] = int.MAX_VALUE;
            var open:Vector.<int> = new <int>[sy * width + sx];
            dist[open[0]] = 0;
            while (open.length > 0) {
                var at:int = open.shift();
                var cx:int = at % width, cy:int = at / width;
                var steps:Array = [[1, 0], [-1, 0], [0, 1], [0, -1]];
                for each (var s:Array in steps) {
                    var nx:int = cx + s[0], ny:int = cy + s[1];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    var t:Tile = tiles[ny * width + nx];
                    if (t.cost == 0) continue;
                    var d:int = dist[at] + t.cost;
                    if (d < dist[t.index(width)]) {
                        dist[t.index(width)] = d;
                        open.push(t.index(width));
                    }
                }
            }
            var target:int = dist[ty * width + tx];
            return target == int.MAX_VALUE ? "unreachable" : "cost " + target;
        }
    }
}

class Tile {
    public var x:int;
    public var y:int;
    public var cost:uint;

    public function Tile(x:int, y:int, cost:uint) {
        this.x = x;
        this.y = y;
        this.cost = cost;
    }

    public function get key():String { return x + ":" + y; }

    public function index(w:int):int { return y * w + x; }

    public function toString():String { return "(" + key + "=" + cost + ")"; }
}
