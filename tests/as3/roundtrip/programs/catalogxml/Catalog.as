package {
    // A product catalogue read from XML: public reads, framework-internal
    // members in their own namespace, and overrides in that namespace.
    public class Catalog {
        public static const ATOM:Namespace = new Namespace("a", "http://www.w3.org/2005/Atom");
        mx_internal var source:XML;
        mx_internal static var loaded:int = 0;
        protected var filter:String = "";

        public function Catalog(source:XML) {
            this.mx_internal::source = source;
            mx_internal::loaded++;
        }

        mx_internal function prices():Array {
            var out:Array = [];
            for each (var p:XML in mx_internal::source..price) out.push(Number(p));
            return out;
        }

        public function titles():String {
            use namespace mx_internal;
            var out:Array = [];
            for each (var item:XML in source.product) {
                if (filter && String(item.@category) != filter) continue;
                out.push(item.@id + ":" + item.title);
            }
            return out.join(",") + " of " + prices().length;
        }

        public function total():Number {
            var sum:Number = 0;
            for each (var v:Number in mx_internal::prices()) sum += v;
            return sum;
        }

        public function label():String { return "catalog"; }
    }
}
