package {
    import colors.BLACK;
    import flash.display.Sprite;
    import theme.*;

    public class Main extends Sprite {
        public function Main() {
            trace(BLACK.toHex(), ACCENT.toHex());
            var hexes:Array = [];
            for each (var shade:* in SHADES) hexes.push(shade.toHex());
            trace(hexes.join(" "));
            trace(NAMES.warm, NAMES.cold, NAMES.depth, lookups);
            trace(ramp(ACCENT, BLACK, 3)[1].toHex(), lookups);
        }
    }
}
