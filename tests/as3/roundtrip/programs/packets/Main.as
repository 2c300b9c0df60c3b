package {
    import flash.display.Sprite;

    // A packet reader that recovers from bad frames: try/catch/finally with
    // jumps out of the protected code.
    public class Main extends Sprite {
        private var log:Array = [];

        public function Main() {
            trace(readFrames(["3:abc", "x", "2:hi", "0:", "5:short"]), log.join(";"));
            log = [];
            trace(firstValid(["", "bad", "4:good"]), log.join(";"));
            log = [];
            trace(checksum([1, 2, 3, 4]), log.join(";"));
            trace(parseBoth("7", "x"));
            log = [];
            trace(retry(3), log.join(";"));
        }

        private function decode(frame:String):String {
            var colon:int = frame.indexOf(":");
            if (colon < 0) throw new Error("no length in " + frame);
            var length:int = int(frame.substring(0, colon));
            var body:String = frame.substring(colon + 1);
            if (body.length != length) throw new RangeError("cut short");
            return body;
        }

        private function readFrames(frames:Array):String {
            var out:String = "";
            for (var i:int = 0; i < frames.length; i++) {
                try {
                    var body:String = decode(frames[i]);
                    if (body.length == 0) continue;
                    out += body;
                } catch (e:RangeError) {
                    log.push("range " + i);
                    break;
                } catch (e:Error) {
                    log.push("error " + i);
                } finally {
                    log.push("done " + i);
                }
            }
            return out;
        }

        private function firstValid(frames:Array):String {
            for each (var f:String in frames) {
                try {
                    return decode(f);
                } catch (e:Error) {
                    log.push(e.message);
                } finally {
                    log.push("tried");
                }
            }
            return "none";
        }

        private function checksum(bytes:Array):int {
            var sum:int = 0;
            var i:int = 0;
            while (true) {
                try {
                    if (i == 1) { i++; continue; }
                    if (i >= bytes.length) return sum * 100;
                    sum += bytes[i++];
                } finally {
                    log.push(i);
                }
            }
            return -1;
        }

        private function parseBoth(a:String, b:String):String {
            var r:String = "";
            try {
                r += decode("1:" + a);
            } catch (e:Error) {
            }
            try {
                r += decode(b);
            } catch (e:Error) {
            }
            return r + "|";
        }

        private function retry(times:int):String {
            var attempt:int = 0;
            while (attempt < times) {
                attempt++;
                try {
                    try {
                        if (attempt < 3) throw new Error("busy");
                        return "ok after " + attempt;
                    } finally {
                        log.push("inner " + attempt);
                    }
                } catch (e:Error) {
                    log.push(e.message);
                } finally {
                    log.push("outer " + attempt);
                }
            }
            return "gave up";
        }
    }
}
