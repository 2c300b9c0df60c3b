package view {
    import model.Item;

    // One line of the shelf: shows a model item.
    public class Item {
        private var source:model.Item;
        public var width:int;

        public function Item(source:model.Item, width:int) {
            this.source = source;
            this.width = width;
        }

        public function render():String {
            var price:String = (source.total / 100).toFixed(2);
            var text:String = source.count + " x " + source.name;
            while (text.length + price.length < width) text += ".";
            return text + price;
        }
    }
}
