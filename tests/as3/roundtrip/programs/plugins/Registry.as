package {
    public class Registry {
        public var label:String;
        private var plugins:Array = [];

        public function Registry(label:String) {
            this.label = label;
        }

        public function add(plugin:BasicPlugin):int {
            plugins.push(plugin);
            return plugins.length;
        }

        public function startAll():Array {
            var lines:Array = [];
            for each (var plugin:BasicPlugin in plugins) {
                lines.push(plugin.plugin_internal::activate(this));
                lines.push(plugin.plugin_internal::loadCount);
            }
            return lines;
        }

        public function readSetting(plugin:Object, space:Namespace, key:String):String {
            return String(plugin.space::[key]);
        }

        public function readGain(plugin:Object, space:Namespace):Number {
            return plugin.space::gain;
        }
    }
}
