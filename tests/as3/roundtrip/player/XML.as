package {
    // Declared for the compiler only (left out of the movie): the player's own
    // XML runs. Dynamic, as the player's: children read as properties.
    public final dynamic class XML {
        public function XML(value:* = null) {
        }

        public function attribute(name:*):XMLList { return null; }
        public function attributes():XMLList { return null; }
        public function child(name:*):XMLList { return null; }
        public function children():XMLList { return null; }
        public function copy():XML { return null; }
        public function elements(name:* = "*"):XMLList { return null; }
        public function length():int { return 1; }
        public function localName():Object { return null; }
        public function name():Object { return null; }
        public function namespace(prefix:* = null):* { return null; }
        public function parent():* { return null; }
        public function text():XMLList { return null; }
        public function toString():String { return null; }
        public function toXMLString():String { return null; }
    }
}
