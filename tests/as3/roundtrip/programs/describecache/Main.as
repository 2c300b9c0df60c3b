package {
    import flash.display.Sprite;
    import flash.utils.describeType;
    import flash.utils.getQualifiedClassName;

    // A describe-type cache as serialisers keep one: each class's description
    // is read once, its fields listed, and lines and JSON built from them in
    // untyped locals that hold a count first and the text after.
    public class Main extends Sprite {
        private static var cache:Object = {};
        private static var misses:int = 0;

        public function Main() {
            var a:Entry = new Entry("alpha", 3);
            trace(summary(a));
            trace(summary(new Entry("beta", 7)), misses);
            trace(toJson(a));
            trace(kinds([a, "text", 12, 2.5, [1, 2], null]));
        }

        private static function fieldsOf(o:Object):Array {
            var key:String = getQualifiedClassName(o);
            var found = cache[key];
            if (found) return found;
            misses++;
            var info = describeType(o);
            found = [];
            for each (var v:XML in info.variable) found.push(String(v.@name));
            for each (var p:XML in info.accessor) found.push(String(p.@name));
            found.sort();
            cache[key] = found;
            return found;
        }

        // The class name with its field count, then each field with its value.
        private static function summary(o:Object):String {
            var line = 0;
            var names:Array = fieldsOf(o);
            for each (var name:String in names) line += 1;
            line = getQualifiedClassName(o) + "(" + line + ")";
            for each (name in names) line += " " + name + "=" + o[name];
            return line;
        }

        private static function toJson(o:Object):String {
            var out = 0;
            for each (var name:String in fieldsOf(o)) {
                var value = o[name];
                if (value is String) value = "\"" + value + "\"";
                out = (out ? out + "," : "{") + "\"" + name + "\":" + value;
            }
            return out + "}";
        }

        // The type names of the items, with how many were numbers.
        private static function kinds(items:Array):String {
            var numbers = 0;
            var names:Array = [];
            for (var i = 0; i < items.length; i++) {
                var item = items[i];
                if (item is Number) numbers++;
                names.push(item == null ? "null" : String(describeType(item).@name));
            }
            i = names.join("|");
            numbers = numbers + " numbers";
            return i + ", " + numbers;
        }
    }
}

class Entry {
    public var label:String;
    public var weight:Number;
    private var secret:int = 9;

    public function Entry(label:String, weight:Number) {
        this.label = label;
        this.weight = weight;
    }

    public function get heavy():Boolean { return weight > 5; }
}
