package {
    use namespace plugin_internal;

    public class BasicPlugin {
        private var _name:String;
        plugin_internal var loadCount:int = 0;

        public function BasicPlugin(name:String) {
            _name = name;
        }

        public function get name():String {
            return _name;
        }

        plugin_internal function activate(host:Registry):String {
            loadCount++;
            return _name + " on " + host.label;
        }

        public function describe():String {
            return "plugin " + _name;
        }
    }
}
