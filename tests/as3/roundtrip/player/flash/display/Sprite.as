package flash.display {
    // Declared for the compiler only (left out of the movie): a program's main
    // class extends the player's Sprite so that the player runs it.
    public class Sprite {
    }
}
