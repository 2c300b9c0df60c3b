package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        private var feed:XML;
        private var floor:int = 4;

        public function Main() {
            feed = sample();
            trace(feed.channel.item.(@score > 3).title.toXMLString().split("\n").join(","));
            run("busy", busy);
            run("quiet", quiet);
            run("top", topTitles);
            run("tagged", tagged);
            trace("done", feed.channel.length());
        }

        // A failing section reports and the rest of the feed still runs.
        private function run(name:String, section:Function):void {
            try {
                trace(name, section());
            } catch (e:Error) {
                trace(name, "failed", e.message);
            }
        }

        private function busy():String {
            var channels:XMLList = feed.channel.(item.(@score > 3).length() > 1);
            return channels.length() + ":" + channels.@name.toXMLString();
        }

        private function quiet():String {
            return feed.channel.(item.(@score > 3).length() == 0).@name.toXMLString();
        }

        private function topTitles():String {
            var titles:Array = [];
            for each (var channel:XML in feed.channel.(item.(int(@score) >= floor).length() > 0)) {
                for each (var entry:XML in channel.item.(int(@score) >= floor)) titles.push(channel.@name + "/" + entry.title);
            }
            return titles.join("|");
        }

        private function tagged():XMLList {
            var kind:String = "news";
            return feed.channel.(item.(tag.(@kind == kind).length() > 0).length() >= 1).@name;
        }

        private function sample():XML {
            return new XML(FEED);
        }

        private static const FEED:String = '<feed>' +
            '<channel name="alpha"><item score="5"><title>A1</title><tag kind="news"/></item>' +
            '<item score="4"><title>A2</title></item><item score="1"><title>A3</title></item></channel>' +
            '<channel name="beta"><item score="2"><title>B1</title><tag kind="blog"/></item></channel>' +
            '<channel name="gamma"><item score="9"><title>G1</title></item>' +
            '<item score="3"><title>G2</title><tag kind="news"/></item></channel>' +
            '</feed>';
    }
}
