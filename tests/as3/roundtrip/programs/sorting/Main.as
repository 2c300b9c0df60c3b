package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var people:Array = [
                {name: "ann", age: 31, city: "Oslo"},
                {name: "Bob", age: 25, city: "bergen"},
                {name: "cy", age: 31, city: "Oslo"},
                {name: "dee", age: 9, city: "Tromso"},
                {name: "Eve", age: 100, city: "bergen"}
            ];
            trace(names(people.sortOn("name")));
            trace(names(people.sortOn("name", Array.CASEINSENSITIVE)));
            trace(names(people.sortOn("age", Array.NUMERIC | Array.DESCENDING)));
            trace(names(people.sortOn(["city", "age"], [Array.CASEINSENSITIVE, Array.NUMERIC])));
            var order:Array = people.sortOn("age", Array.RETURNINDEXEDARRAY | Array.NUMERIC);
            trace(order.join(","), names(people));
            trace([10, 9, 100, 1].sort(), [10, 9, 100, 1].sort(Array.NUMERIC), [3, 1, 3].sort(Array.UNIQUESORT));
            var words:Array = ["pear", "Fig", "apple", "kiwi", "banana"];
            words.sort(Sorter.byLengthThenText);
            trace(words.join(" "));
            words.sort(Sorter.reversed(Sorter.byLengthThenText));
            trace(words.join(" "));
            words.sort(function(a:String, b:String):int {
                var x:String = a.toLowerCase(), y:String = b.toLowerCase();
                return x < y ? -1 : x > y ? 1 : 0;
            });
            trace(words.join(" "));

            var config:Object = {zeta: 1, alpha: [1, 2, {deep: true}], mid: "m", nested: {b: 2, a: null}};
            trace(Sorter.describe(config));
            var text:String = JSON.stringify(config, Sorter.sortedReplacer);
            trace(text);
            trace(JSON.stringify({when: 5, what: "x", skip: "s"}, ["what", "when"]));
            trace(JSON.stringify([1, "two", {three: 3}], null, 2));
            var parsed:Object = JSON.parse('{"a":1,"b":[2,3,{"c":"4"}],"d":"2024-01-02"}', function(key:String, value:*):* {
                if (value is Number) {
                    return value * 10;
                }
                if (key == "d") {
                    return String(value).split("-").length;
                }
                return value;
            });
            trace(Sorter.describe(parsed));
            try {
                JSON.parse("{bad json}");
            } catch (e:SyntaxError) {
                trace("syntax error caught", e is Error);
            }
        }

        private static function names(list:Array):String {
            var out:Array = [];
            for (var i:int = 0; i < list.length; i++) {
                out[out.length] = list[i].name;
            }
            return out.join(",");
        }
    }
}

class Sorter {
    public static function byLengthThenText(a:String, b:String):int {
        if (a.length != b.length) {
            return a.length - b.length;
        }
        return a < b ? -1 : (a > b ? 1 : 0);
    }

    public static function reversed(compare:Function):Function {
        return function(a:*, b:*):int {
            return -compare(a, b);
        };
    }

    public static function keysOf(o:Object):Array {
        var keys:Array = [];
        for (var key:String in o) {
            keys.push(key);
        }
        return keys.sort();
    }

    public static function describe(value:*):String {
        if (value is Array) {
            var items:Array = [];
            for each (var item:* in value) {
                items.push(describe(item));
            }
            return "[" + items.join(",") + "]";
        }
        if (value != null && typeof value == "object") {
            var parts:Array = [];
            for each (var key:String in keysOf(value)) {
                parts.push(key + ":" + describe(value[key]));
            }
            return "{" + parts.join(",") + "}";
        }
        return String(value);
    }

    public static function sortedReplacer(key:String, value:*):* {
        if (value != null && typeof value == "object" && !(value is Array)) {
            var copy:Object = {};
            var count:int = 0;
            for each (var k:String in keysOf(value)) {
                copy["_" + (count++) + k] = value[k];
            }
            return copy;
        }
        return value;
    }
}
