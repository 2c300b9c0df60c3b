package {
    import flash.display.Sprite;

    // A reader of comma-separated records: fields checked in try/finally
    // blocks inside loops (skipping a record jumps out of the try), locals
    // declared before they get a value, and filters that keep a record only
    // when its fields compare one way.
    public class Main extends Sprite {
        private var audit:Array = [];

        public function Main() {
            var lines:Array = ["id,name,score", "1,ann,17", "2,,9", "x,bob,4", "3,cy,12", "4,dee,-1"];
            var rows:Array = read(lines);
            trace(rows.length, audit.join("|"));
            trace(above(rows, 10).join(","), best(rows));
            trace(columns(lines[0]));
        }

        private function read(lines:Array):Array {
            var rows:Array = [];
            var fields:Array;
            var id:int;
            var name:String;
            for (var i:int = 1; i < lines.length; i++) {
                try {
                    fields = String(lines[i]).split(",");
                    if (fields.length != 3) continue;
                    id = parseInt(fields[0]);
                    if (isNaN(id)) throw new Error("bad id " + fields[0]);
                    name = fields[1];
                    if (name.length == 0) continue;
                    rows.push({id: id, name: name, score: int(fields[2])});
                } catch (e:Error) {
                    audit.push(e.message);
                } finally {
                    audit.push(i);
                }
            }
            return rows;
        }

        private function above(rows:Array, limit:int):Array {
            var names:Array = [];
            for each (var row:Object in rows) {
                if (row.score > limit) {
                    names.push(row.name);
                }
            }
            for (var k:String in rows) {
                if (rows[k].score >= 0) {
                    names.push(k);
                }
            }
            return names;
        }

        private function best(rows:Array):String {
            var top:Object;
            var count:int;
            var i:int = 0, j:int = rows.length;
            while (i < j) {
                if (top == null || rows[i].score > top.score) top = rows[i];
                i++;
                count++;
            }
            var result:String = top.name + "/" + count;
            return result;
        }

        private function columns(header:String):String {
            var out:String;
            var parts:Array = header.split(",");
            out = parts.reverse().join(";");
            return out;
        }
    }
}
