package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var text:String = '<config xmlns:db="urn:cfg:db" xmlns:log="urn:cfg:log">' +
                '<db:connection db:host="db.local" port="5432"/>' +
                '<log:logging><log:level name="net" weight="1">debug</log:level>' +
                '<log:level name="ui" weight="4">warn</log:level></log:logging>' +
                '<cache size="64" policy="lru"/></config>';
            var config:ConfigFile = new ConfigFile(text);
            trace(config.host(), config.port());
            trace(config.levels().join(","));
            trace(config.option("cache", "policy"), config.option("proxy", "url"));
            config.setOption("cache", "size", "128");
            config.setOption("proxy", "url", "http://p");
            trace(config.option("cache", "size"), config.option("proxy", "url"));
            trace(config.sectionNames().join(","), config.countAll());
            trace(config.quietLevels(3).toXMLString());
            trace(config.toLine("a&b", "<x>").toXMLString());
        }
    }
}
