package flash.utils {
    // Declared for the compiler only (left out of the movie): the player's
    // own Dictionary runs, its keys compared by identity.
    public dynamic class Dictionary {
        public function Dictionary(weakKeys:Boolean = false) {
        }
    }
}
