package errors {
    public class RangeFault extends RangeError {
        public var limit:int;
        public var code:int;

        public function RangeFault(value:int, limit:int) {
            super("value " + value + " outside 0.." + limit);
            code = ParseError.CODE + 1;
            this.limit = limit;
            this.name = "RangeFault";
        }
    }
}
