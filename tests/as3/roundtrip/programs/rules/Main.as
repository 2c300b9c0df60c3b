package {
    import flash.display.Sprite;

    // The rules of a small board game: moves are checked against the board,
    // scores kept in bit fields. Locals take booleans from comparisons and
    // "in", integers from bit operations, the board itself from this: values
    // a compiler stores without a conversion.
    public class Main extends Sprite {
        private static const WIDTH:int = 8;
        private var cells:Vector.<int> = new Vector.<int>(64);
        private var owners:Object = {};
        private var turn:int = 0;
        private var history:Array = [];

        public function Main() {
            var moves:Array = [[1, 2], [3, 3], [1, 2], [7, 7], [8, 1], [4, 5], [3, 4], [2, 2]];
            for each (var move:Array in moves) {
                var accepted:Boolean = play(move[0], move[1]);
                trace("move", move.join(","), accepted ? "ok" : "refused", packed());
            }
            trace("won", hasLine(0), hasLine(1), "mask", ownerMask(0), ownerMask(1));
            trace("score", score(0), score(1), "checksum", checksum());
            trace(history.join(" "));
        }

        private function play(x:int, y:int):Boolean {
            var board:Main = this;
            var inside:Boolean = x >= 0 && x < WIDTH && y >= 0 && y < WIDTH;
            if (!inside) {
                board.history.push("out:" + x + "," + y);
                return false;
            }
            var key:String = x + "," + y;
            var taken:Boolean = key in owners;
            if (taken) {
                board.history.push("taken:" + key);
                return false;
            }
            var player:int = turn & 1;
            owners[key] = player;
            cells[y * WIDTH + x] = player + 1;
            var legal:Boolean = !taken;
            if (legal) {
                board.turn++;
            }
            return legal;
        }

        private function hasLine(player:int):Boolean {
            var mask:int = ownerMask(player);
            var diagonal:Boolean = (mask & 0x7) == 0x7;
            var any:Boolean = diagonal || mask > 0x40;
            return any;
        }

        private function ownerMask(player:int):int {
            var mask:int = 0;
            var bit:int = 1;
            for (var i:int = 0; i < cells.length; i++) {
                var mine:Boolean = cells[i] == player + 1;
                if (mine) {
                    mask |= bit;
                }
                var next:int = bit << 1;
                bit = next == 0 ? 1 : next;
            }
            return mask;
        }

        private function score(player:int):int {
            var mask:int = ownerMask(player);
            var low:int = mask & 0xFF;
            var high:int = mask >> 8;
            var total:int = low ^ high;
            if (total > WIDTH) {
                history.push("high:" + player);
            }
            return total;
        }

        private function checksum():uint {
            var sum:uint = 0x811C9DC5;
            for (var i:int = 0; i < cells.length; i++) {
                var mixed:uint = (sum ^ uint(cells[i])) >>> 0;
                sum = mixed * 16777619;
            }
            var folded:uint = sum >>> 16;
            return folded;
        }

        private function packed():String {
            var parts:Array = [];
            var self:Main = this;
            for (var key:String in owners) {
                var who:int = self.owners[key];
                parts.push(key + "=" + who);
            }
            parts.sort();
            return parts.join(";");
        }
    }
}
