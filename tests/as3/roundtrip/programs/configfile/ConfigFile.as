package {
    public class ConfigFile {
        public namespace db = "urn:cfg:db";
        internal namespace log = "urn:cfg:log";

        private var doc:XML;
        private var overrides:Object = {};

        public function ConfigFile(text:String) {
            doc = new XML(text);
        }

        public function host():String {
            return doc.db::connection.@db::host;
        }

        public function port():int {
            return int(doc.db::connection.@port);
        }

        public function levels():Array {
            var result:Array = [];
            for each (var level:XML in doc..log::level) {
                result.push(level.@name + "=" + level.text());
            }
            return result;
        }

        public function option(section:String, key:String):String {
            if (overrides[section + "." + key] != null) {
                return overrides[section + "." + key];
            }
            var node:XMLList = doc.*.(localName() == section);
            return node.length() > 0 ? String(node[0].@[key]) : "";
        }

        public function setOption(section:String, key:String, value:String):void {
            var node:XMLList = doc.*.(localName() == section);
            if (node.length() == 0) {
                overrides[section + "." + key] = value;
                return;
            }
            node[0].@[key] = value;
        }

        public function sectionNames():Array {
            var names:Array = [];
            for each (var child:XML in doc.*) {
                names.push(child.localName());
            }
            return names;
        }

        public function countAll():int {
            return doc..*.length();
        }

        public function quietLevels(threshold:int):XMLList {
            return doc.log::logging.log::level.(int(@weight) < threshold);
        }

        public function toLine(key:String, value:String):XML {
            return <entry key={key}>{value}</entry>;
        }
    }
}
