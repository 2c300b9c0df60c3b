package {
    import flash.display.Sprite;

    // A token table for a small expression language whose keywords are
    // ActionScript's own reserved words, written as object-literal keys.
    public class Main extends Sprite {
        public function Main() {
            var table:Object = {"null": 0, "true": 1, "false": 2, "if": 3, "else": 4, "return": 5,
                                "void": 6, "new": 7, "class": 8, "function": 9, "var": 10, "in": 11, name: 12};
            var words:Array = ["if", "name", "void", "class", "in", "while"];
            for each (var word:String in words) trace(word, lookup(table, word));
            var style:Object = {"default": "plain", "delete": true, "this": "self", "typeof": 3};
            trace(style["default"], style["delete"], style["this"], style["typeof"]);
            trace(count(table));
        }

        private function lookup(table:Object, word:String):int {
            return word in table ? table[word] : -1;
        }

        private function count(table:Object):int {
            var n:int = 0;
            for (var key:String in table) n++;
            return n;
        }
    }
}
