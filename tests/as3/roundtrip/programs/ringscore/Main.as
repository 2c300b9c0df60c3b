package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var ring:RingBuffer = new RingBuffer(5);
            for (var i:int = 1; i <= 7; i++) ring.push(i * 10);
            trace(ring.items(), ring.span(), ring.rewind(), ring.head);

            var board:ScoreBoard = new ScoreBoard();
            trace(board.hit(), board.hit(), board.miss(), board.bonus(4));
            trace(ScoreBoard.hits, ScoreBoard.misses, board.streak, board.summary());
        }
    }
}
