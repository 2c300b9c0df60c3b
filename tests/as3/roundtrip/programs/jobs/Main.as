package {
    import flash.display.Sprite;

    // A job runner with retries and clean-up: try/catch/finally blocks
    // nested in each other and in loops, left by break, continue, return
    // and throw.
    public class Main extends Sprite {
        private var log:Array = [];

        public function Main() {
            trace(runAll(["ok", "fail", "skip", "ok", "stop", "ok"]), log.join(","));
            log = [];
            trace(retry(4), log.join(","));
            log = [];
            trace(firstGood([["bad", "bad"], ["bad", "good"], ["good"]]), log.join(","));
            log = [];
            trace(depth(2), log.join(","));
            log = [];
            trace(guarded("x"), guarded("boom"), log.join(","));
        }

        private function run(job:String):int {
            if (job == "fail") throw new Error("failed " + job);
            return job.length;
        }

        private function runAll(jobs:Array):int {
            var done:int = 0;
            for (var i:int = 0; i < jobs.length; i++) {
                try {
                    if (jobs[i] == "skip") continue;
                    if (jobs[i] == "stop") break;
                    try {
                        done += run(jobs[i]);
                    } finally {
                        log.push("ran" + i);
                    }
                } catch (e:Error) {
                    log.push("caught" + i);
                } finally {
                    log.push("next" + i);
                }
            }
            return done;
        }

        private function retry(times:int):String {
            var attempt:int = 0;
            while (true) {
                attempt++;
                try {
                    try {
                        if (attempt < times) throw new Error("again");
                        return "done after " + attempt;
                    } finally {
                        log.push("attempt" + attempt);
                    }
                } catch (e:Error) {
                    log.push(e.message);
                    if (attempt > 10) return "gave up";
                } finally {
                    log.push("end" + attempt);
                }
            }
            return "never";
        }

        private function firstGood(groups:Array):String {
            outer: for (var g:int = 0; g < groups.length; g++) {
                var group:Array = groups[g];
                for (var k:int = 0; k < group.length; k++) {
                    try {
                        if (group[k] == "good") {
                            log.push("found" + g + k);
                            break outer;
                        }
                        if (k > 0) continue outer;
                    } finally {
                        log.push("checked" + g + k);
                    }
                }
            }
            return g + ":" + k;
        }

        private function depth(n:int):int {
            try {
                try {
                    try {
                        if (n > 1) return n * 10;
                        log.push("shallow");
                    } finally {
                        log.push("a");
                    }
                } finally {
                    log.push("b");
                }
            } finally {
                log.push("c");
            }
            return n;
        }

        private function guarded(job:String):String {
            var result:String = "none";
            try {
                try {
                    if (job == "boom") throw new RangeError("boom");
                    result = job;
                } catch (e:RangeError) {
                    result = "arg";
                    throw new Error("wrapped");
                } finally {
                    log.push("inner-" + result);
                }
            } catch (e:Error) {
                result = e.message;
            } finally {
                log.push("outer-" + result);
            }
            return result;
        }
    }
}
