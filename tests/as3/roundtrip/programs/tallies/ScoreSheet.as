package {
    public class ScoreSheet {
        private var totals:Object = {left: 10};
        private var grid:Vector.<int> = new Vector.<int>(5);
        public var rounds:int = 3;

        public function record(player:String, points:int):void {
            totals[player] ||= 0;
            totals[player] += points;
            totals[player + ":plays"] = int(totals[player + ":plays"]) + 1;
            --totals["left"];
        }

        public function report():String {
            for (var i:int = 1; i < grid.length; i++) grid[i] += grid[i - 1] + i;
            var name:String;
            for (name in totals) totals[name] *= 2;
            var board:Array = [[0, 1], [2]];
            var sheet:XML = <sheet><row count="2"/><row count="5"/></sheet>;
            sheet.row[1].@count++;
            sheet.row[0].@count -= 1;
            this["rounds"] += 4;
            var bonus:Object = {v: 1};
            var boosted:Number = bonus.v += 0.5;
            return [grid, rounds, boosted, bonus.v, totals["ann"] -= 3, board[1][0]++, board[0][1]--,
                    sheet.row.@count.toXMLString()].join("|") + " " + names();
        }

        private function names():String {
            var list:Array = [];
            for (var key:String in totals) list.push(key + "=" + totals[key]);
            list.sort();
            return list.join(",");
        }
    }
}
