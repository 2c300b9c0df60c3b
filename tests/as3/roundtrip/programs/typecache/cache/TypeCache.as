package cache {
    import flash.utils.getQualifiedClassName;

    // Remembers a description per class name; its own getQualifiedClassName
    // adds the cache's key suffix to the player's one.
    public class TypeCache {
        private static var entries:Object = {};
        public static var misses:int = 0;

        public static function getQualifiedClassName(value:*):String {
            var name:String = value is String ? String(value) : flash.utils.getQualifiedClassName(value);
            return value is Class ? name + "$" : name;
        }

        public static function describe(value:*):String {
            var key:String = getQualifiedClassName(value);
            if (key in entries) return entries[key];
            misses++;
            var text:String = "type " + key + " (" + key.length + ")";
            entries[key] = text;
            return text;
        }
    }
}
