package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var rows:Array = [[3, 1, 4], [1, 5], [9, 2, 6, 5]];
            trace(totals(rows).join(","));
            trace(table(rows));
            trace(countDown(5), skipOdd(10));
            trace(kind(3), kind(-1), widths(["ab", "cde", ""], 2));
            trace(joinAll("-", "a", "b", "c"));
        }

        public function totals(rows:Array):Array {
            var out:Array = [];
            for (var i:int = 0; i < rows.length; i++) {
                var sum:int = 0;
                var row:Array = rows[i];
                for (var j:int = 0; j < row.length; j++) {
                    sum += row[j];
                }
                out.push(sum);
            }
            return out;
        }

        public function table(rows:Array):String {
            var text:String = "";
            for (var r:int = 1; r <= rows.length; r++) {
                text += r + ":" + rows[r - 1].length + ";";
            }
            return text;
        }

        public function countDown(n:int):String {
            var s:String = "";
            for (var k:int = n; k > 0; k--) {
                s += k;
            }
            return s;
        }

        public function skipOdd(n:int):int {
            var total:int = 0;
            for (var i:int = 0; i < n; i++) {
                if (i % 2 == 1) {
                    continue;
                }
                total += i;
            }
            return total;
        }

        public function kind(n:int):String {
            switch (n) {
                default:
                    return "value " + n;
            }
        }

        public function widths(cells:Array, pad:int):int {
            var widest:int = 0;
            for (var c:int = 0; c < cells.length; c++) {
                switch (cells[c].length + pad) {
                    default:
                        if (cells[c].length == 0) break;
                        widest = Math.max(widest, cells[c].length + pad);
                }
            }
            return widest;
        }

        public function joinAll(sep:String, ...parts):String {
            var glue:Function = function(prefix:String):String {
                return prefix + parts.join(sep);
            };
            return glue("[" + parts.length + "]");
        }
    }
}
