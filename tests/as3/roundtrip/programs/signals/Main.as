package {
    import flash.display.Sprite;
    import bus.Hub;
    import bus.ScoreEvent;
    import bus.Signal;

    public class Main extends Sprite {
        private var hub:Hub = new Hub();
        private var heard:Array = [];

        public function Main() {
            hub.addEventListener(ScoreEvent.SCORED, onLow, false, -5);
            hub.addEventListener(ScoreEvent.SCORED, onHigh, false, 10);
            hub.addEventListener(ScoreEvent.SCORED, onMiddle);
            hub.addEventListener(ScoreEvent.RESET, onReset, false, 0, true);
            hub.dispatchEvent(new ScoreEvent(ScoreEvent.SCORED, 3, "ann"));
            hub.dispatchEvent(new ScoreEvent(ScoreEvent.SCORED, 12, "bob"));
            var copy:Signal = new ScoreEvent(ScoreEvent.RESET, 0, "all").clone();
            trace(copy, copy is ScoreEvent, ScoreEvent(copy).points);
            hub.dispatchEvent(copy);
            hub.removeEventListener(ScoreEvent.SCORED, onHigh);
            trace(hub.hasEventListener(ScoreEvent.SCORED), hub.hasEventListener(ScoreEvent.RESET));
            hub.dispatchEvent(new ScoreEvent(ScoreEvent.SCORED, 1, "cy"));
            trace(heard.join(" "));

            trace(Tools.sum(1, 2, 3), Tools.sum(), Tools.sum.apply(null, [4, 5]));
            var tag:Function = function(... parts):String {
                return this.label + ":" + parts.join("-") + "/" + parts.length;
            };
            trace(tag.call({label: "obj"}, "x"), tag.apply({label: "arr"}, ["y", "z"]));
            var scale:Function = Tools.scaler(3);
            trace(scale(2), scale.call(null, 5), scale.length);
            trace(Tools.factorial(6), Tools.countArgs(), Tools.countArgs(null, undefined, 0));
            var mapped:Array = [1, 2, 3].map(Tools.doubled);
            trace(mapped, [5, 8, 11, 2].filter(Tools.isOdd).join("+"));
        }

        private function onLow(e:ScoreEvent):void {
            heard.push("low:" + e.player);
        }

        private function onMiddle(e:ScoreEvent):void {
            heard.push("mid:" + e.points);
            if (e.points > 10) {
                e.stopImmediatePropagation();
            }
        }

        private function onHigh(e:ScoreEvent):void {
            heard.push("high:" + e.type + "/" + e.phase);
        }

        private function onReset(e:Signal):void {
            heard.push("reset:" + (e as ScoreEvent).player);
        }
    }
}

class Tools {
    public static function sum(... values):Number {
        var total:Number = 0;
        for (var i:int = 0; i < values.length; i++) {
            total += values[i];
        }
        return total;
    }

    public static function scaler(factor:Number):Function {
        return function(value:Number):Number {
            return value * factor;
        };
    }

    public static function factorial(n:int):Number {
        var step:Function = function(k:int):Number {
            return k <= 1 ? 1 : k * (arguments as Object).callee(k - 1);
        };
        return step(n);
    }

    public static function countArgs(a:* = 1, b:* = 2, c:* = 3):String {
        return arguments.length + ":" + a + "," + b + "," + c;
    }

    public static function doubled(item:int, index:int, all:Array):int {
        return item * 2 + index - all.length;
    }

    public static function isOdd(item:int, ... ignored):Boolean {
        return (item & 1) == 1;
    }
}
