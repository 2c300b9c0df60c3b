package {
    import flash.display.Sprite;

    // A level loader for a maze game: the maps are written as multi-line XML
    // literals, walls are counted, the best route is searched with a sentinel
    // of the largest number, and the legend's keys are looked up with "in".
    public class Main extends Sprite {
        private static const UNREACHED:Number = 1.7976931348623157e308;
        private static const HUGE:Number = 1e21;

        public function Main() {
            var levels:* = <levels>
                <level name="cellar" start="0,0" exit="3,2">
                    <map>
.#..
.#.#
...#
</map>
                    <legend wall="#" floor="."/>
                </level>
                <level name="attic" start="0,0" exit="2,0">
                    <map>
..#
#..
</map>
                    <legend wall="#" floor="."/>
                </level>
            </levels>;
            for each (var level:* in levels.level) {
                var grid:Array = parseMap(String(level.map));
                var walls:int = countWalls(grid);
                var route:Number = shortestRoute(grid, String(level.@start), String(level.@exit));
                trace(level.@name, "rows", grid.length, "walls", walls, "route", route);
                trace("map text", escape(String(level.map)));
            }
            trace("legend", legendKnows("wall"), legendKnows("lava"));
            trace("limits", UNREACHED > HUGE, UNREACHED / 1e308 > 1.79);
        }

        private function parseMap(text:String):Array {
            var rows:Array = [];
            var lines:Array = text.split("\n");
            for each (var line:String in lines) {
                if (line != "") {
                    rows.push(line.split(""));
                }
            }
            return rows;
        }

        private function countWalls(grid:Array):int {
            var walls:int = 0;
            for each (var row:Array in grid) {
                for each (var cell:String in row) {
                    if (cell == "#") {
                        walls++;
                    }
                }
            }
            return walls;
        }

        private function shortestRoute(grid:Array, from:String, to:String):Number {
            var start:Array = from.split(",");
            var goal:Array = to.split(",");
            var distance:Object = {};
            var queue:Array = [[int(start[0]), int(start[1]), 0]];
            var best:Number = UNREACHED;
            while (queue.length > 0) {
                var step:Array = queue.shift();
                var key:String = step[0] + ":" + step[1];
                var seen:Boolean = key in distance;
                if (seen || step[1] < 0 || step[1] >= grid.length || step[0] < 0 || step[0] >= grid[step[1]].length) {
                    continue;
                }
                if (grid[step[1]][step[0]] == "#") {
                    continue;
                }
                distance[key] = step[2];
                if (step[0] == int(goal[0]) && step[1] == int(goal[1]) && step[2] < best) {
                    best = step[2];
                }
                queue.push([step[0] + 1, step[1], step[2] + 1], [step[0] - 1, step[1], step[2] + 1]);
                queue.push([step[0], step[1] + 1, step[2] + 1], [step[0], step[1] - 1, step[2] + 1]);
            }
            return best;
        }

        private function legendKnows(name:String):Boolean {
            var legend:Object = {wall: "#", floor: "."};
            var known:Boolean = name in legend;
            trace("legend", name, known);
            return known;
        }
    }
}
