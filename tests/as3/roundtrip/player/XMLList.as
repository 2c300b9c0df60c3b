package {
    // Declared for the compiler only (left out of the movie): the player's own
    // XMLList runs.
    public final dynamic class XMLList {
        public function XMLList(value:* = null) {
        }

        public function attribute(name:*):XMLList { return null; }
        public function children():XMLList { return null; }
        public function length():int { return 0; }
        public function parent():* { return null; }
        public function text():XMLList { return null; }
        public function toString():String { return null; }
        public function toXMLString():String { return null; }
    }
}
