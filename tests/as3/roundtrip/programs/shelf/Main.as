package {
    import flash.display.Sprite;
    import model.Cart;
    import model.Item;
    import view.Panel;

    public class Main extends Sprite {
        public function Main() {
            var cart:Cart = new Cart();
            cart.add(new Item("tea", 350)).add(new Item("cup", 1200, 2)).add(new Item("tea", 350, 3));
            var cheapest:Item = cheapestOf(cart);
            trace(new Panel(cart, 18).render());
            trace(cart.total(), cheapest.name);
        }

        private function cheapestOf(cart:Cart):Item {
            var best:Item = null;
            for each (var item:Item in cart.items) {
                if (best == null || item.cents < best.cents) best = item;
            }
            return best;
        }
    }
}
