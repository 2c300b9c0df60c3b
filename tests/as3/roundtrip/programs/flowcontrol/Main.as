package {
    import flash.display.Sprite;

    // A command interpreter's control flow: try/finally inside loops left by
    // break, continue and return; a string switch with fallthrough and its
    // default in the middle; do-while loops with continue; values chosen by
    // chained ?: and by && / || chains.
    public class Main extends Sprite {
        private var log:Array = [];
        private var depth:int = 0;

        public function Main() {
            trace(run(["push 1", "push 2", "add", "dup", "skip", "mul", "stop", "push 9"]), log.join(","));
            log = [];
            trace(run(["push 4", "bogus", "push 0", "div", "push 5"]), log.join(","));
            log = [];
            trace(firstBad([3, 5, -1, 7]), firstBad([1, 2]), log.join(","));
            log = [];
            trace(retries(3), retries(0), log.join(","));
            for each (var word:String in ["GET", "get", "HEAD", "PUT", "PATCH", "", "OPTIONS", "DELETE"]) {
                trace(word, classify(word), weight(word));
            }
            trace(digits(0), digits(7), digits(12345), digits(-40), collatz(27), scan("a,,b,c,,"));
            for each (var v:* in [0, 1, -3, 150, 1000, NaN, "7", null, undefined, "", true]) {
                trace(String(v), size(v), pick(v), fallback(v));
            }
            trace(depth);
        }

        private function run(program:Array):String {
            var stack:Array = [];
            var pc:int = -1;
            while (++pc < program.length) {
                var parts:Array = String(program[pc]).split(" ");
                depth++;
                try {
                    switch (parts[0]) {
                        case "push":
                            stack.push(int(parts[1]));
                            continue;
                        case "dup":
                            stack.push(stack[stack.length - 1]);
                        case "add":
                            stack.push(stack.pop() + stack.pop());
                            break;
                        case "skip":
                            pc++;
                            continue;
                        default:
                            log.push("?" + parts[0]);
                            continue;
                        case "mul":
                            stack.push(stack.pop() * stack.pop());
                            break;
                        case "div":
                            var d:int = stack.pop();
                            if (d == 0) throw new Error("div0");
                            stack.push(int(stack.pop() / d));
                            break;
                        case "stop":
                            return "stopped " + stack.join(" ");
                    }
                    log.push(parts[0]);
                } catch (e:Error) {
                    log.push("err:" + e.message);
                    break;
                } finally {
                    depth--;
                    log.push("f" + pc);
                }
            }
            return "end " + stack.join(" ");
        }

        private function firstBad(values:Array):int {
            for (var i:int = 0; i < values.length; i++) {
                try {
                    if (values[i] < 0) return i;
                    if (values[i] > 4) continue;
                    log.push("ok" + values[i]);
                } finally {
                    log.push("seen" + i);
                }
            }
            return -1;
        }

        private function retries(limit:int):String {
            var attempt:int = 0;
            var outcome:String = "none";
            do {
                attempt++;
                try {
                    if (attempt < 3) throw new Error("try" + attempt);
                    outcome = "done@" + attempt;
                    break;
                } catch (e:Error) {
                    log.push(e.message);
                    if (attempt == 2) continue;
                    log.push("wait");
                } finally {
                    log.push("#" + attempt);
                }
            } while (attempt < limit);
            return outcome;
        }

        private static function classify(method:String):String {
            var kind:String = "";
            switch (method.toUpperCase()) {
                case "GET":
                case "HEAD":
                    kind += "safe ";
                case "PUT":
                case "DELETE":
                    kind += "idempotent";
                    break;
                case "":
                    return "empty";
                default:
                    kind = "other";
                case "POST":
                    kind += "+unsafe";
            }
            return kind;
        }

        private static function weight(method:String):int {
            switch (method.length) {
                case 3: return method == "GET" ? 1 : 2;
                default: return -1;
                case 4: case 5: return 4;
                case 0:
            }
            return 0;
        }

        private static function digits(n:int):int {
            var count:int = 0;
            if (n < 0) n = -n;
            do {
                n = n / 10;
                count++;
            } while (n != 0);
            return count;
        }

        private static function collatz(n:int):int {
            var steps:int = 0;
            do {
                steps++;
                if (n % 2 == 0) {
                    n /= 2;
                    continue;
                }
                n = 3 * n + 1;
            } while (n != 1);
            return steps;
        }

        private static function scan(csv:String):String {
            var out:Array = [];
            var at:int = 0;
            var i:int = -1;
            do {
                i++;
                if (i < csv.length && csv.charAt(i) != ",") continue;
                if (i > at) out.push(csv.substring(at, i));
                at = i + 1;
            } while (i < csv.length);
            return out.join("/");
        }

        private static function size(v:*):String {
            return v is Number ? (v < 0 ? "neg" : v < 100 ? "small" : v < 1000 ? "mid" : v >= 1000 ? "big" : "nan") : v is String ? "str" : "other";
        }

        private static function pick(v:*):* {
            return v && v > 5 && "high" || v === 0 && "zero" || !v && v !== undefined && "falsy" || v;
        }

        private static function fallback(v:*):String {
            var name:String = v || "default";
            var chosen:* = (v != null) && (v || 0);
            return name + "/" + chosen + "/" + (v == null ? "null" : v ? "yes" : "no");
        }
    }
}
