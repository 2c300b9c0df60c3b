package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var reader:FeedReader = new FeedReader(sample());
            trace(reader.title(), reader.selfLink(), reader.thumbnails().join(","));
            trace(reader.entryTitles(5).join("|"));
            trace(reader.longEntries(2, "news").join("|"));
            trace(reader.elementCount(), reader.partCounts("news"));
            var summary:XML = reader.summary("Tom & Jerry <live>", 3);
            trace(summary.toXMLString());
            trace(reader.mark("data-read", "yes").toXMLString());
        }

        private function sample():XML {
            return <rss xmlns:atom="http://www.w3.org/2005/Atom" xmlns:media="http://search.yahoo.com/mrss/">
                <channel>
                    <title>Daily</title>
                    <atom:link href="http://example.org/feed" rel="self"/>
                    <item rank="1" kind="news"><title>First</title><media:thumbnail url="a.png"/>
                        <part size="3"/><part size="1"/></item>
                    <item rank="2" kind="blog"><title>Second</title><media:thumbnail url="b.png"/>
                        <part size="5"/></item>
                    <item rank="3" kind="news"><title>Third</title>
                        <part size="4"/><part size="2"/></item>
                </channel>
            </rss>;
        }
    }
}
