package {
    // The E4X class, for the source that constructs one by name: new XML(text).
    public dynamic class XML {
        public function XML(value:* = null) {
        }
    }
}
