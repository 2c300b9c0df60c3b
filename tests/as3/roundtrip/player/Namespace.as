package {
    // Declared for the compiler only (left out of the movie): the player's own
    // Namespace runs.
    public final class Namespace {
        public function Namespace(prefixOrUri:* = null, uri:* = null) {
        }

        public function get prefix():* { return null; }
        public function get uri():String { return null; }
        public function toString():String { return null; }
    }
}
