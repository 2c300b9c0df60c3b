package {
import flash.display.Sprite;

// A retry scheduler: jobs retried in an inner do-while, the outer loop
// skipped to its next job or left altogether from inside.
public class Main extends Sprite {
    private var log:Array = [];

    public function Main() {
        trace(schedule([3, 0, 5, 2, 7]));
        trace(firstFailing([1, 4, 9, 16, 25], 10));
        trace(drain(6));
        trace(log.join(","));
    }

    private function schedule(costs:Array):int {
        var spent:int = 0;
        jobs: for (var i:int = 0; i < costs.length; i++) {
            var attempt:int = 0;
            do {
                attempt++;
                if (costs[i] == 0) continue jobs;
                if (attempt * costs[i] > 12) {
                    log.push("give-up:" + i);
                    continue jobs;
                }
                spent += costs[i];
            } while (attempt < 2);
            log.push("done:" + i);
        }
        return spent;
    }

    private function firstFailing(values:Array, limit:int):String {
        var found:String = "none";
        scan: while (true) {
            var k:int = 0;
            do {
                if (values[k] > limit) {
                    found = "index " + k;
                    break scan;
                }
                k++;
            } while (k < values.length);
            break;
        }
        return found;
    }

    private function drain(n:int):int {
        var total:int = 0;
        var rounds:int = 0;
        outer: do {
            rounds++;
            var inner:int = n;
            while (inner > 0) {
                inner--;
                if (inner % 3 == 0) continue outer;
                total += inner;
            }
            total += 1000;
        } while (rounds < 3);
        return total * 10 + rounds;
    }
}
}
