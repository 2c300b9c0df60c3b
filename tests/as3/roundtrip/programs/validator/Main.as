package {
    import flash.display.Sprite;

    // Form and record checks: a settings line of key=value pairs, rows of a
    // seat map searched for a free block, and records filtered in bulk. The
    // checks leave labelled blocks and labelled loops from nested loops.
    public class Main extends Sprite {
        private var seats:Array = [
            "XX..X...",
            "X.X.XX..",
            "........",
            "XXXX.XXX"];

        public function Main() {
            for each (var line:String in ["name=ada;age=36;", "name=bob;age", "", "plain", "a=1;;b=2", "k==v;x=1"])
                trace("[" + line + "]", checkSettings(line));
            trace("seats", findSeats(3), findSeats(5), findSeats(9));
            var records:Array = [["ann", 3, 4, 5], ["ben", 2, -1, 7], ["cid", 9, 9], ["dot", 0, 0, -5, 1], ["eve"]];
            trace("scores", scoreRecords(records).join(" "));
            trace("bad", firstBadCells([[1, 2], [3, 40, 5], [6]], 10), firstBadCells([[1], [2]], 10));
        }

        // "ok", or why the line is not a list of key=value pairs.
        private function checkSettings(line:String):String {
            var verdict:String = "ok";
            var keys:Object = {};
            check: {
                if (line.length == 0) {
                    verdict = "empty";
                    break check;
                }
                if (line.indexOf("=") < 0) {
                    verdict = "no pairs";
                    break check;
                }
                var pairs:Array = line.split(";");
                for (var i:int = 0; i < pairs.length; i++) {
                    var pair:String = pairs[i];
                    if (pair.length == 0) continue;
                    var eq:int = pair.indexOf("=");
                    for (var c:int = 0; c < pair.length; c++) {
                        if (pair.charAt(c) == "=" && c != eq) {
                            verdict = "two signs in pair " + i;
                            break check;
                        }
                    }
                    if (eq <= 0) {
                        verdict = "pair " + i + " has no key";
                        break check;
                    }
                    keys[pair.substr(0, eq)] = pair.substr(eq + 1);
                }
                var count:int = 0;
                for (var k:String in keys) count++;
                verdict = count + " keys";
            }
            return verdict;
        }

        // The first row and seat of a run of `wanted` free seats.
        private function findSeats(wanted:int):String {
            var found:String = "none";
            rows: for (var r:int = 0; r < seats.length; r++) {
                var row:String = seats[r];
                for (var s:int = 0; s + wanted <= row.length; s++) {
                    for (var n:int = 0; n < wanted; n++) {
                        if (row.charAt(s + n) != ".") {
                            if (s + n + wanted > row.length) continue rows;
                            s += n;
                            break;
                        }
                    }
                    if (n == wanted) {
                        found = r + ":" + s;
                        break rows;
                    }
                }
            }
            return found;
        }

        // Sums of each record's scores; a negative score spoils the record
        // (its sum counts what came before, halved), a missing one ends it.
        private function scoreRecords(records:Array):Array {
            var out:Array = [];
            for each (var record:Array in records) {
                var sum:int = 0;
                spoilt: {
                    if (record.length < 2) {
                        sum = -1;
                        break spoilt;
                    }
                    for (var i:int = 1; i < record.length; i++) {
                        if (record[i] < 0) {
                            sum = sum >> 1;
                            break spoilt;
                        }
                        sum += record[i];
                    }
                    sum *= 10;
                }
                if (sum == 0) continue;
                out.push(record[0] + "=" + sum);
            }
            return out;
        }

        // Row and column of the first cell over the limit in each row that has one.
        private function firstBadCells(grid:Array, limit:int):String {
            var cells:Array = [];
            var r:int = -1;
            scan: while (++r < grid.length) {
                var c:int = 0;
                do {
                    if (grid[r][c] > limit) {
                        cells.push(r + "," + c);
                        continue scan;
                    }
                } while (++c < grid[r].length);
                cells.push(r + ":clean");
            }
            return cells.join(";");
        }
    }
}
