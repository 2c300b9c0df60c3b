package {
    public class AudioPlugin extends BasicPlugin {
        private namespace codecs = "urn:audio:codecs";
        public namespace tuning = "urn:audio:tuning";

        codecs var mp3:String = "layer 3";
        codecs var ogg:String = "vorbis";
        tuning var gain:Number = 0.5;

        public function AudioPlugin() {
            super("audio");
        }

        override plugin_internal function activate(host:Registry):String {
            return super.plugin_internal::activate(host) + " with " + codecs::mp3;
        }

        override public function describe():String {
            return super.describe() + " (" + codecList().join("/") + ")";
        }

        public function codecList():Array {
            var names:Array = ["mp3", "ogg"];
            var found:Array = [];
            for each (var codec:String in names) {
                if (this.codecs::[codec] != undefined) {
                    found.push(codec + "=" + this.codecs::[codec]);
                }
            }
            return found;
        }

        public function codecSpace():Namespace {
            return codecs;
        }
    }
}
