package {
    import flash.display.Sprite;
    import errors.ParseError;
    import errors.RangeFault;

    public class Main extends Sprite {
        private var log:Array = [];

        public function Main() {
            var inputs:Array = ["12", "", "x9", "300", "-4", null, "7"];
            for each (var text:String in inputs) {
                try {
                    trace(text, "->", parse(text));
                } catch (e:RangeFault) {
                    trace(text, "range", e.code, e.name, e.message, e.limit);
                } catch (e:ParseError) {
                    trace(text, "parse", e.code, e.name, e.message, e.column);
                } catch (e:TypeError) {
                    trace(text, "type", e.name);
                } catch (e:Error) {
                    trace(text, "other", e.name, e.message);
                } finally {
                    log.push(text == null ? "null" : text.length);
                }
            }
            trace(log.join("|"));
            trace(wrapped("55"), wrapped("5x"), wrapped("999"));
            trace(ErrorCounter.total, ErrorCounter.byName("ParseError"), ErrorCounter.byName("RangeFault"));
            var chained:Error = rethrowing();
            trace(chained is ParseError, chained.message, (chained as ParseError).column);
            var bare:Error = new Error("plain");
            trace(bare.name, String(bare), bare.message);
            var own:ParseError = new ParseError("custom", 4);
            trace(String(own), own.toString(), own.code);
        }

        private function parse(text:String):int {
            if (text == null) {
                throw new TypeError("null input");
            }
            if (text.length == 0) {
                throw new Error("empty");
            }
            for (var i:int = 0; i < text.length; i++) {
                var c:Number = text.charCodeAt(i);
                if ((c < 48 || c > 57) && !(i == 0 && c == 45)) {
                    ErrorCounter.count("ParseError");
                    throw new ParseError("bad digit '" + text.charAt(i) + "'", i);
                }
            }
            var value:int = int(text);
            if (value < 0 || value > 255) {
                ErrorCounter.count("RangeFault");
                throw new RangeFault(value, 255);
            }
            return value;
        }

        private function wrapped(text:String):String {
            try {
                return "ok:" + parse(text);
            } catch (e:RangeFault) {
                return "clamped:" + e.limit;
            } catch (e:Error) {
                return "failed:" + e.name;
            }
            return "unreached";
        }

        private function rethrowing():Error {
            try {
                try {
                    parse("1a");
                } catch (inner:ParseError) {
                    inner.message = "while reading: " + inner.message;
                    throw inner;
                }
            } catch (outer:Error) {
                return outer;
            }
            return null;
        }
    }
}

class ErrorCounter {
    private static var counts:Object = {};
    public static var total:int;

    public static function count(name:String):void {
        total++;
        if (!(name in counts)) {
            counts[name] = 0;
        }
        counts[name]++;
    }

    public static function byName(name:String):int {
        return int(counts[name]);
    }
}
