package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        private var site:String = "News & Notes";

        public function Main() {
            var posts:Array = [
                {title: "Fish <and> chips", author: "Ann \"Bee\" Cole", score: 4},
                {title: "Tom & Jerry", author: "R&D", score: 2},
                {title: "plain", author: "</item>", score: 5}
            ];
            var feed:XML = build(posts);
            trace(feed.toXMLString());
            trace(feed.channel.item.length(), feed.channel.item[0].@by, feed.channel.item[1].title);
            trace(summary(posts).toXMLString());
            trace(tags("a<b", "c&d").toXMLString());
        }

        public function build(posts:Array):XML {
            var channel:XML = <channel>
                <title>{site}</title>
                <generator>{site.length * 2 + " < 100"}</generator>
            </channel>;
            for (var i:int = 0; i < posts.length; i++) {
                var post:Object = posts[i];
                channel.appendChild(<item index={i} by={post.author}>{post.title + " #" + (i + 1)}</item>);
            }
            var rss:XML = <rss version="2.0"/>;
            rss.appendChild(channel);
            return rss;
        }

        public function summary(posts:Array):XML {
            var total:int = 0;
            for each (var post:Object in posts) {
                total += post.score;
            }
            return <summary count={posts.length}>{"total " + total + " & more"}</summary>;
        }

        public function tags(first:String, second:String):XMLList {
            var list:XMLList = <><tag>{first}</tag><tag>{second + "!"}</tag></>;
            return list;
        }
    }
}
