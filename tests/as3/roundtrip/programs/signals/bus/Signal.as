package bus {
    public class Signal {
        public var type:String;
        public var stopped:Boolean;
        public var phase:int = 0;

        public function Signal(type:String) {
            this.type = type;
        }

        public function clone():Signal {
            return new Signal(type);
        }

        public function stopImmediatePropagation():void {
            stopped = true;
        }

        public function toString():String {
            return "[Signal type=\"" + type + "\"]";
        }
    }
}
