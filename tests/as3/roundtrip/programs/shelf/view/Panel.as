package view {
    import model.Cart;

    public class Panel {
        private var rows:Array = [];

        public function Panel(cart:Cart, width:int) {
            for each (var entry:* in cart.items) rows.push(new Item(entry, width));
        }

        public function render():String {
            var lines:Array = [];
            for each (var row:Item in rows) lines.push(row.render());
            return lines.join("|");
        }
    }
}
