package {
    import flash.display.Sprite;

    // A slide carousel driven by commands: indexes wrap around, and each
    // command is run by looking its handler up by name.
    public class Main extends Sprite {
        private var slides:Array = ["intro", "specs", "pricing", "contact"];
        private var index:int = 0;
        private var history:Array = [];
        private var plugins:Object = {};

        public function Main() {
            plugins.fade = new Fader();
            run(["next", "next", "prev", "prev", "prev", "jump 2", "fade", "last", "next", "info"]);
            trace(history.join(" | "));
        }

        private function run(commands:Array):void {
            for each (var line:String in commands) {
                var parts:Array = line.split(" ");
                var name:String = parts[0];
                var handler:Function = this.hasOwnProperty("cmd_" + name) ? this["cmd_" + name] : null;
                var result:String = handler != null ? this["cmd_" + name](parts.length > 1 ? int(parts[1]) : 0)
                                                    : describe(name);
                history.push(name + "=" + result);
            }
        }

        private function describe(name:String):String {
            var plugin:Object = plugins[name];
            return plugin && plugin.hasOwnProperty("apply") ? Object(plugin)["apply"](slides[index]) : "unknown " + name;
        }

        public function cmd_next(unused:int):String {
            index = index >= slides.length - 1 ? (index = 0) : index + 1;
            return slides[index];
        }

        public function cmd_prev(unused:int):String {
            var step:int = index;
            index = step <= 0 ? (step = slides.length - 1) : step - 1;
            return slides[index] + "@" + step;
        }

        public function cmd_jump(to:int):String {
            index = to < 0 || to >= slides.length ? index : (index = to);
            return slides[index];
        }

        public function cmd_last(unused:int):String {
            var count:int = slides.length;
            index = count > 0 ? count - 1 : (index = 0);
            return slides[index] + "/" + count;
        }

        public function cmd_info(unused:int):String {
            return index + " of " + slides.length;
        }
    }
}

class Fader {
    public var steps:int = 0;

    public function apply(slide:String):String {
        steps++;
        return "faded " + slide + " x" + steps;
    }
}
