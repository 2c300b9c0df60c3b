package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public static var hits:int = 0;
        public var energy:Number = 10;

        public function Main() {
            var board:Object = {};
            for (var i:int = 0; i < 4; i++) {
                if (i % 2 == 0) board["q" + i] = "set" + i;
                board["q" + i] ||= "d";
                board["r" + i] &&= "x" + i;
            }
            trace(board.q0, board.q1, board.q2, board.q3, board.r0);

            var m:Array = [[1, 2], [3, 4]];
            m[0][0] <<= 3;
            m[1][0] -= 7;
            m[1][1] *= m[0][1];
            trace(m.join(";"));

            var g:int = ++Main.hits;
            var h:int = Main.hits++;
            Main.hits += 10;
            trace(g, h, Main.hits);

            var counts:Array = [0, 0, 0, 0];
            var k:int = 0;
            var data:Array = [3, 1, 4, 1, 5, 9, 2, 6];
            for each (var d:int in data) {
                counts[k++]++;
                if (k == counts.length) k = 0;
                counts[d % 4] += d;
            }
            trace(counts.join(","), k);

            var idx:int = data.length + 1;
            trace("from", idx);
            var diff:int = idx-- - -idx;
            var neg:int = - --idx;
            var pos:int = -(-idx);
            trace(diff, neg, pos, idx);

            var store:XML = <store><shelf id="a1"><book/></shelf><shelf id="b2"/></store>;
            store.shelf[0].@id += "-e";
            store.shelf[1].@id = store.shelf[1].@id + "-f";
            trace(store.shelf.@id.toXMLString());

            energy += 5;
            this.energy *= 2;
            var p:Main = this;
            p.energy -= 1.5;
            var boosted:Number = p.energy += 0.5;
            trace(energy, boosted);

            var gauge:Gauge = new Gauge("abcdef");
            var last:int = gauge.textLength - 1;
            var twice:int = (gauge.textLength - 1) * 2;
            var step:int;
            if ((step = gauge.textLength - 1) > 3) trace("long", step);
            trace(last, twice, gauge.textLength - 1, gauge.text.charAt(gauge.textLength - 1));
            gauge.level += 3;
            gauge.level--;
            var lv:int = gauge.level++;
            trace(lv, gauge.level, --gauge.level);

            var checksum:uint = 0;
            var bytes:Array = [17, 200, 3, 99];
            for (var j:int = 0; j < bytes.length; j++) {
                checksum ^= bytes[j] << (j % 3);
                checksum += bytes[j];
                bytes[j] >>= 1;
            }
            trace(checksum, bytes.join(","));

            var bus:EventBus = new EventBus();
            bus.on("tick");
            bus.on("tick");
            bus.on("tock");
            trace(bus.fire("tick"), bus.fire("tock"), bus.fire("none"), bus.total, bus.scale(3));

            trace(new Countdown(8).run(), new Countdown(1).run());

            var sheet:ScoreSheet = new ScoreSheet();
            sheet.record("ann", 7);
            sheet.record("bob", 2);
            sheet.record("ann", 5);
            trace(sheet.report());

            var ledger:Ledger = new Ledger();
            trace(ledger.post("rent", 500), ledger.post("rent", -120), ledger.post("food", 33), ledger.summary());
        }
    }
}
