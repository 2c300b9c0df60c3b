package {
    import flash.display.Sprite;
    import flash.utils.getQualifiedClassName;

    public class Main extends Sprite {
        public function Main() {
            var bag:Settings = new Settings({width: 320, height: 200, title: "demo"});
            trace(bag.width, bag.height, bag.title, bag.missing);
            bag.depth = 32;
            bag.width += 10;
            trace(bag.width, bag.depth, "depth" in bag, "nothing" in bag);
            trace(bag.area(), bag.describe("size", "x"));
            trace(bag.unknownCall(1, 2));
            delete bag.title;
            trace("title" in bag, bag.title);
            var keys:Array = [];
            for (var k:String in bag) {
                keys.push(k);
            }
            keys.sort();
            trace(keys.join(","));
            var values:Array = [];
            for each (var v:* in bag) {
                values.push(String(v));
            }
            values.sort();
            trace(values.join(","));
            trace(bag.reads, bag.writes, getQualifiedClassName(bag));
        }
    }
}

import flash.utils.Proxy;
import flash.utils.flash_proxy;

use namespace flash_proxy;

dynamic class Settings extends Proxy {
    private var data:Object;
    private var names:Array;
    public var reads:int = 0;
    public var writes:int = 0;

    public function Settings(initial:Object) {
        data = {};
        for (var key:String in initial) {
            data[key] = initial[key];
        }
    }

    override flash_proxy function getProperty(name:*):* {
        reads++;
        var key:String = String(name);
        return key in data ? data[key] : "<" + key + "?>";
    }

    override flash_proxy function setProperty(name:*, value:*):void {
        writes++;
        data[String(name)] = value;
    }

    override flash_proxy function hasProperty(name:*):Boolean {
        return String(name) in data;
    }

    override flash_proxy function deleteProperty(name:*):Boolean {
        return delete data[String(name)];
    }

    override flash_proxy function callProperty(name:*, ... rest):* {
        var method:String = String(name);
        switch (method) {
            case "area":
                return data.width * data.height;
            case "describe":
                return rest[0] + "=" + data.width + rest[1] + data.height;
            default:
                return method + "(" + rest.join(";") + ")";
        }
    }

    override flash_proxy function nextNameIndex(index:int):int {
        if (index == 0) {
            names = [];
            for (var key:String in data) {
                names.push(key);
            }
        }
        return index < names.length ? index + 1 : 0;
    }

    override flash_proxy function nextName(index:int):String {
        return names[index - 1];
    }

    override flash_proxy function nextValue(index:int):* {
        return data[names[index - 1]];
    }
}
