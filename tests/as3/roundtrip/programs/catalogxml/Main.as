package {
    import flash.display.Sprite;

    use namespace mx_internal;

    // Walks a catalogue and an Atom feed: for each over XMLList results,
    // attribute lists, descendants, namespaced element names, edits with
    // delete and appendChild, and class members in a custom namespace.
    public class Main extends Sprite {
        private static const DATA:String = "<catalog version='2'><product id='p1' category='tools'><title>Hammer</title><price>12.50</price></product>" +
            "<product id='p2' category='toys'><title>Kite &amp; string</title><price>8</price><price>1.25</price></product>" +
            "<product id='p3' category='tools' sale='yes'><title>Saw</title><price>20</price></product></catalog>";
        private static const FEED:String = "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:m='urn:media'><title>News</title>" +
            "<entry><title>One</title><m:thumb w='10'/></entry><entry><title>Two</title><link href='x'/></entry></feed>";

        public function Main() {
            var xml:XML = new XML(DATA);
            var plain:Catalog = new Catalog(xml);
            var sale:SaleCatalog = new SaleCatalog(xml, 10, "tools");
            trace(plain.titles(), plain.total(), plain.label());
            trace(sale.titles(), sale.total(), sale.label(), Catalog.loaded, sale.source == xml);
            trace(sale.prices().join(" "), plain.mx_internal::prices().length);
            var attrs:Array = [];
            for each (var a:XML in xml.product[2].@*) attrs.push(a.name() + "=" + a);
            trace(attrs.join(" "), xml.@version, xml.product.@id.length(), xml..title.length());
            var index:Array = [];
            for (var k:String in xml.product) index.push(k + ">" + xml.product[k].@id);
            trace(index.join(" "));
            var cheap:XMLList = xml.product.(Number(price[0]) < 15);
            trace(cheap.length(), cheap.title.text().toXMLString(), cheap.(@category == "toys").@id);
            delete xml.product[0];
            xml.appendChild(<product id="p4" category="food"><title>Jam</title><price>3</price></product>);
            xml.product[0].@sale = "no";
            var ids:Array = [];
            for each (var p:XML in xml.*) ids.push(p.@id + (p.@sale.length() ? "(" + p.@sale + ")" : ""));
            trace(ids.join(","), xml.product.length(), xml.children().length(), plain.titles());
            var feed:XML = new XML(FEED);
            var atom:Namespace = Catalog.ATOM;
            var media:Namespace = new Namespace("urn:media");
            trace(feed.atom::title, feed.atom::entry.length(), feed.title.length(), feed.atom::entry[0].media::thumb.@w);
            var heads:Array = [];
            for each (var entry:XML in feed.atom::entry) heads.push(entry.atom::title + (entry.atom::link.length() > 0 ? "*" : ""));
            trace(heads.join(" "), feed.namespace().uri, feed.namespace("m").uri, feed.atom::entry[1].atom::link.@href);
            trace(count(feed..*), count(xml..price), String(xml.product.(@id == "p3").price) || "none");
        }

        private static function count(list:XMLList):int {
            var n:int = 0;
            for each (var node:XML in list) if (node.nodeKind() == "element") n++;
            return n;
        }
    }
}
