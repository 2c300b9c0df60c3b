package {
    public class FeedReader {
        private static const atom:Namespace = new Namespace("http://www.w3.org/2005/Atom");
        private static const media:Namespace = new Namespace("http://search.yahoo.com/mrss/");

        private var feed:XML;

        public function FeedReader(feed:XML) {
            this.feed = feed;
        }

        public function title():String {
            return feed.channel.title.text();
        }

        public function selfLink():String {
            return feed.channel.atom::link.@href;
        }

        public function thumbnails():Array {
            var urls:Array = [];
            for each (var thumb:XML in feed..media::thumbnail) {
                urls.push(String(thumb.@url));
            }
            return urls;
        }

        public function entryTitles(maxRank:int):Array {
            var titles:Array = [];
            for each (var entry:XML in feed.channel.item.(int(@rank) <= maxRank)) {
                titles.push(entry.title.toString());
            }
            return titles;
        }

        public function longEntries(minSize:int, kind:String):Array {
            var found:Array = [];
            for each (var part:XML in feed.channel.item.(@kind == kind).part.(int(@size) >= minSize)) {
                found.push(part.parent().title + ":" + part.@size);
            }
            return found;
        }

        public function partCounts(kind:String):String {
            var counts:Array = [];
            counts.push(feed.channel.item.(@kind == kind).part.(int(@size) > 1).length());
            counts.push(feed..part.(@size == "5").length());
            return counts.join("/");
        }

        public function elementCount():int {
            return feed..*.length();
        }

        public function summary(heading:String, count:int):XML {
            return <summary count={count} label={heading}><heading>{heading}</heading></summary>;
        }

        public function mark(attribute:String, value:String):XML {
            var first:XML = feed.channel.item[0];
            first.@[attribute] = value;
            return first.@[attribute][0];
        }
    }
}
