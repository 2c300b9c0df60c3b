package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var values:Array = [0, -0.5, 1.005, 123.456, -2.5, 1e21, 0.000012345, -7.75];
            for each (var v:Number in values) {
                trace(v, v.toFixed(2), v.toPrecision(3), Math.round(v), Math.floor(v), Math.ceil(v), int(v), uint(v));
            }
            trace((255).toString(16), (-255).toString(2), (3.75).toString(2), Number(10).toString(36));
            trace(parseInt("0x1F"), parseInt("1F", 16), parseInt("08"), parseInt("  42px"), parseInt("px"),
                  parseInt("-0"), parseInt("777", 8));
            trace(parseFloat("3.14abc"), parseFloat(".5"), parseFloat("-.5e2"), parseFloat("e5"), Number(""),
                  Number(" 12 "), Number("1,5"));
            var nan:Number = NaN;
            trace(nan == nan, nan != nan, isNaN(nan), nan < 1, !(nan >= 1), Math.max(1, nan), int(nan));
            trace(Formatter.atLeast(nan, 1), Formatter.atLeast(2, 1), Formatter.atLeast(0, 1), Formatter.steps(nan),
                  Formatter.steps(2.5), Formatter.clampText(nan), Formatter.clampText(-3));
            var negZero:Number = -0;
            trace(negZero, 1 / negZero, negZero == 0, String(negZero), Math.round(-0.4), 1 / Math.round(-0.4));
            trace(int(2147483648), uint(-1), int(-2.9), uint(4294967296 + 5), int("12.7"), int("abc"));
            trace(Formatter.money(1234567.891), Formatter.money(-0.005), Formatter.money(42));
            trace(Formatter.pad(7, 3), Formatter.pad(-7, 4), Formatter.pad(12345, 2));

            var start:Date = new Date(Date.UTC(2024, 1, 28, 22, 30, 0));
            var later:Date = new Date(start.time + 2 * Formatter.DAY + 90 * 60 * 1000);
            trace(start.getUTCDate(), start.getUTCMonth(), later.getUTCDate(), later.getUTCMonth(),
                  later.getUTCHours(), later.getUTCMinutes(), later.getUTCDay());
            trace(Formatter.isoDate(start), Formatter.isoDate(later), (later.time - start.time) / Formatter.DAY);
            var end:Date = new Date(Date.UTC(2024, 11, 31));
            end.setUTCDate(end.getUTCDate() + 1);
            trace(Formatter.isoDate(end), end.getUTCFullYear(), Formatter.daysBetween(start, end));
        }
    }
}

class Formatter {
    public static const DAY:Number = 24 * 60 * 60 * 1000;

    public static function money(value:Number):String {
        var negative:Boolean = value < 0;
        var cents:Number = Math.round(Math.abs(value) * 100);
        var whole:String = String(Math.floor(cents / 100));
        var parts:Array = [];
        while (whole.length > 3) {
            parts.unshift(whole.substr(-3));
            whole = whole.substr(0, whole.length - 3);
        }
        parts.unshift(whole);
        var fraction:String = String(cents % 100);
        return (negative ? "-" : "") + parts.join(",") + "." + (fraction.length < 2 ? "0" + fraction : fraction);
    }

    public static function pad(value:int, width:int):String {
        var text:String = String(value < 0 ? -value : value);
        while (text.length < width) {
            text = "0" + text;
        }
        return value < 0 ? "-" + text : text;
    }

    public static function isoDate(d:Date):String {
        return d.getUTCFullYear() + "-" + pad(d.getUTCMonth() + 1, 2) + "-" + pad(d.getUTCDate(), 2) + "T" +
               pad(d.getUTCHours(), 2) + ":" + pad(d.getUTCMinutes(), 2);
    }

    public static function atLeast(value:Number, min:Number):Boolean {
        if (!(value >= min)) {
            return false;
        }
        return true;
    }

    public static function steps(limit:Number):int {
        var count:int = 0;
        for (var x:Number = 0; !(x > limit) && count < 10; x++) {
            count++;
        }
        return count;
    }

    public static function clampText(value:Number):String {
        if (value > 0) {
            return "positive";
        } else if (!(value <= 0)) {
            return "unordered";
        }
        return "other";
    }

    public static function daysBetween(a:Date, b:Date):int {
        return Math.floor((b.time - a.time) / DAY);
    }
}
