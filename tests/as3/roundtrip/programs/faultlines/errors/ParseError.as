package errors {
    public class ParseError extends Error {
        public static const CODE:int = 2001;
        public var code:int;
        private var _column:int;

        public function ParseError(message:String, column:int) {
            super(message);
            code = CODE;
            name = "ParseError";
            _column = column;
        }

        public function get column():int {
            return _column;
        }

        public function toString():String {
            return name + "@" + _column + ": " + message;
        }
    }
}
