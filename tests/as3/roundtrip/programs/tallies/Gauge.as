package {
    public class Gauge {
        private var _text:String;
        private var _level:int;

        public function Gauge(text:String) {
            _text = text;
        }

        public function get text():String {
            return _text;
        }

        public function get textLength():int {
            return _text.length;
        }

        public function get level():int {
            return _level;
        }

        public function set level(value:int):void {
            _level = value < 0 ? 0 : value;
        }
    }
}
