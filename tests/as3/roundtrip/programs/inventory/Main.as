package {
    import flash.display.Sprite;

    // An inventory with lookups: loops beside closures and try blocks, chained
    // assignments, vector literals and jumps out of switches.
    public class Main extends Sprite {
        private var stock:Object = {apple: 3, pear: 0, plum: 7};
        private static const PRIMES:Vector.<int> = new <int>[2, 3, 5, 7, 11];

        public function Main() {
            trace(namesWithClosure().join(","));
            trace(totalGuarded());
            trace(PRIMES.join(" "), weights().join(" "), words()[1]);
            var a:Object = {}, b:Object = {};
            var shared:Array = [0];
            a.x = b.y = shared[0] = "v";
            trace(a.x, b.y, shared[0]);
            trace(link(new Item("one"), new Item("two")));
            trace(classify([1, 4, 0, 9, 2, 6]));
            trace(firstOver(5));
        }

        private function namesWithClosure():Array {
            var seen:Array = [];
            var note:Function = function(k:String):void { seen.push(k.toUpperCase()); };
            for (var k:String in stock) {
                note(k);
            }
            for each (var n:int in stock) {
                seen.push(n);
            }
            return seen.sort();
        }

        private function totalGuarded():int {
            var total:int = 0;
            try {
                for each (var n:int in stock) {
                    total += n;
                }
                for (var key:String in stock) {
                    total += key.length;
                }
            } catch (e:Error) {
                total = -1;
            }
            return total;
        }

        private function weights():Vector.<Number> {
            return new <Number>[0.5, 1.25, 2];
        }

        private function words():Vector.<String> {
            var w:Vector.<String> = new <String>["alpha", "beta"];
            w.push("gamma");
            return w;
        }

        private function link(first:Item, second:Item):String {
            first.next = second.prev = first;
            first.tag = second.tag = "t";
            return first.next.name + second.prev.name + first.tag + second.tag;
        }

        private function classify(values:Array):String {
            var out:String = "";
            for (var i:int = 0; i < values.length; i++) {
                switch (values[i] % 3) {
                    case 0:
                        if (values[i] == 0) continue;
                        out += "z";
                        break;
                    case 1:
                        out += "o";
                        continue;
                    default:
                        out += "t";
                }
                out += ".";
            }
            return out;
        }

        private function firstOver(limit:int):String {
            var found:String = "none";
            search: {
                for (var k:String in stock) {
                    if (stock[k] > limit) {
                        found = k;
                        break search;
                    }
                }
                found = "nothing over";
            }
            return found;
        }
    }
}

class Item {
    public var name:String;
    public var next:Item;
    public var prev:Item;
    public var tag:String;

    public function Item(name:String) {
        this.name = name;
    }
}
