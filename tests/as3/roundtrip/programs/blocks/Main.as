package {
    import flash.display.Sprite;

    // Falling-block game rules: pieces as bit masks rotated in place, a
    // board of rows, line clears, labelled loops and a scoring switch that
    // falls through.
    public class Main extends Sprite {
        private static const W:int = 8;
        private static const H:int = 10;
        private var rows:Array = [];
        private var score:int = 0;
        private var lines:int = 0;

        public function Main() {
            for (var r:int = 0; r < H; r++) rows.push(0);
            var pieces:Array = [[0x0F00, 0x2222], [0x0660], [0x0E40, 0x4C40, 0x4E00, 0x4640]];
            var drops:Array = [[0, 0, 0], [0, 0, 4], [1, 0, -1], [1, 0, 1], [1, 0, 3], [1, 0, 5], [2, 1, 0], [0, 1, 6], [2, 2, 3]];
            for each (var d:Array in drops) {
                var shapes:Array = pieces[d[0]];
                var mask:int = shapes[d[1] % shapes.length];
                var y:int = land(mask, d[2]);
                if (y < 0) {
                    trace("blocked at", d[2]);
                    break;
                }
                place(mask, d[2], y);
                var cleared:int = clear();
                award(cleared);
                trace(d.join(":"), "row", y, "cleared", cleared, "score", score);
            }
            trace(picture());
            trace("lines", lines, "height", stackHeight());
        }

        private function cellsOf(mask:int, x:int, y:int):Array {
            var out:Array = [];
            for (var i:int = 0; i < 16; i++) {
                if ((mask & (0x8000 >> i)) == 0) continue;
                out.push([x + (i & 3), y + (i >> 2)]);
            }
            return out;
        }

        private function fits(mask:int, x:int, y:int):Boolean {
            for each (var c:Array in cellsOf(mask, x, y)) {
                if (c[0] < 0 || c[0] >= W || c[1] >= H) return false;
                if (c[1] >= 0 && (rows[c[1]] & (1 << c[0])) != 0) return false;
            }
            return true;
        }

        private function land(mask:int, x:int):int {
            if (!fits(mask, x, 0)) return -1;
            var y:int = 0;
            while (fits(mask, x, y + 1)) ++y;
            return y;
        }

        private function place(mask:int, x:int, y:int):void {
            for each (var c:Array in cellsOf(mask, x, y)) rows[c[1]] |= 1 << c[0];
        }

        private function clear():int {
            var n:int = 0;
            var r:int = H - 1;
            scan: while (r >= 0) {
                for (var x:int = 0; x < W; x++) {
                    if ((rows[r] & (1 << x)) == 0) {
                        r--;
                        continue scan;
                    }
                }
                rows.splice(r, 1);
                rows.unshift(0);
                n++;
            }
            return n;
        }

        private function award(n:int):void {
            var bonus:int = 0;
            switch (n) {
                case 4:
                    bonus += 400;
                case 3:
                    bonus += 200;
                case 2:
                    bonus += 100;
                case 1:
                    bonus += 100;
                    lines += n;
                    break;
                default:
                    score += 1;
                    return;
            }
            score += bonus * (lines > 4 ? 2 : 1);
        }

        private function stackHeight():int {
            var r:int = 0;
            while (r < H && rows[r] == 0) r++;
            return H - r;
        }

        private function picture():String {
            var s:Array = [];
            for (var r:int = 0; r < H; r++) {
                var line:String = "";
                for (var x:int = 0; x < W; x++) line += (rows[r] >> x) & 1 ? "#" : ".";
                s.push(line);
            }
            return s.join("\n");
        }
    }
}
