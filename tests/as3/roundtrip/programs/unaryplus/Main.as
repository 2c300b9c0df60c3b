package {
    import flash.display.Sprite;

    // A settings reader: values arrive as strings and are turned into
    // numbers with unary plus, as compact parsing code does.
    public class Main extends Sprite {
        private var fields:Object = {width: "320", height: "200", scale: "1.5", name: "main"};

        public function Main() {
            trace(+field("width") + 1, area(), ratio(), +fields.height + 1);
            var total:Number = 0;
            for each (var key:String in ["width", "height", "scale"]) total += +field(key);
            trace(total, sum(["4", "5", "x"]), parsed("12") * 2);
        }

        private function field(name:String):* {
            return fields[name];
        }

        private function area():Number {
            return +field("width") * +field("height");
        }

        private function ratio():* {
            return +field("scale");
        }

        private function sum(parts:Array):Number {
            var s:Number = 0;
            for (var i:int = 0; i < parts.length; i++) {
                var n:Number = +parts[i];
                if (n == n) s += n;
            }
            return s;
        }

        private function parsed(text:String):Number {
            var value:Number = Number(text);
            return value;
        }
    }
}
