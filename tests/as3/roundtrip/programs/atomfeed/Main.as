package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        private var author:String = "Lee & Co";
        private var base:String = "http://example.org/";

        public function Main() {
            var notes:Array = [
                {id: 7, title: "Tides <high>", body: "first line\nsecond line", tags: ["sea", "moon"]},
                {id: 12, title: "Q&A", body: "one\ttab", tags: []},
                {id: 3, title: "\"quoted\"", body: "", tags: ["misc"]}
            ];
            var feed:XML = atom(notes);
            trace(feed.toXMLString());
            trace(feed.entry.length(), feed.entry[0].link.@rel, feed.entry[2].link, feed.entry[1].title.text());
            trace(categories(["a", "b&c"]).toXMLString());
            trace(preamble().toXMLString());
            trace(signature("Lee").toXMLString());
        }

        public function atom(notes:Array):XML {
            var feed:XML = <feed>
                <title>{author}'s notes</title>
                <link>{base}</link>
            </feed>;
            for each (var note:Object in notes) {
                var entry:XML = <entry>
                    <id>{"urn:note:" + note.id}</id>
                    <title type="text">{note.title}</title>
                    <link rel="alternate">{base + "notes/" + note.id}</link>
                    <content>{note.body}
by {author}</content>
                </entry>;
                for each (var tag:String in note.tags) {
                    entry.appendChild(<category term={tag}/>);
                }
                feed.appendChild(entry);
            }
            return feed;
        }

        public function categories(terms:Array):XMLList {
            var list:XMLList = <>
                <category>{terms[0]}</category>
                <category>{terms[1]}</category>
            </>;
            return list;
        }

        public function preamble():XML {
            return <generator uri="http://example.org/gen" version="1.0">
                notes builder
            </generator>;
        }

        public function signature(name:String):XML {
            var sig:XML = <sig>{name}
  -- sent from the notes builder</sig>;
            return sig;
        }
    }
}
