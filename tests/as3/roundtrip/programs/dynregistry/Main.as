package {
    import flash.display.Sprite;
    import flash.utils.Dictionary;
    import flash.utils.getQualifiedClassName;

    // An entity registry over dynamic objects: a dynamic class given and
    // stripped of properties, delete and in, instanceof / is / as checks,
    // typeof of every kind of value, a Dictionary keyed by objects, for-in
    // and for-each over plain objects, and constant tables.
    public class Main extends Sprite {
        private static const KINDS:Array = ["player", "enemy", "item"];
        private static const DEFAULTS:Object = {hp: 10, speed: 1.5, tags: ["new"], "max-hp": 20};
        public static const VERSION:String = "1." + KINDS.length;
        private const owners:Dictionary = new Dictionary();

        public function Main() {
            var hero:Entity = new Entity("hero", 0);
            hero.hp = 30;
            hero["speed"] = 2;
            hero.inventory = [];
            var orc:Entity = new Entity("orc", 1);
            applyDefaults(orc);
            trace(VERSION, keys(hero), keys(orc), orc["max-hp"], "hp" in hero, "mana" in hero, "name" in hero);
            delete hero.speed;
            trace(keys(hero), "speed" in hero, hero.speed, hero.hasOwnProperty("hp"), orc.propertyIsEnumerable("hp"));
            var sword:Item = new Item("sword", 7);
            var potion:Item = new Item("potion", 2);
            owners[sword] = hero;
            owners[potion] = orc;
            owners[hero] = "self";
            owners["sword"] = "by name";
            var n:int = 0;
            for (var k:Object in owners) n++;
            trace(n, owners[sword].name, owners[potion].name, owners[hero], owners["sword"], owners[new Item("sword", 7)]);
            delete owners[potion];
            trace(potion in owners, sword in owners, owners[potion] === undefined);
            var things:Array = [hero, sword, "text", 42, 4.5, null, undefined, true, {}, [], new Date(0), Main, keys, <a/>, -0];
            for each (var t:* in things) trace(describe(t));
            var totals:Object = {};
            for each (var it:Item in [sword, potion, new Item("sword", 1)]) {
                totals[it.name] = (totals[it.name] || 0) + it.value;
            }
            var names:Array = [];
            for (var name:String in totals) names.push(name + "=" + totals[name]);
            names.sort();
            trace(names.join(" "));
            var sum:Number = 0;
            for each (var v:Number in {a: 1, b: 2.5, c: -1}) sum += v;
            trace(sum, DEFAULTS.tags.length, KINDS.indexOf("item"), KINDS[hero.kind], KINDS[5]);
            trace(hero is Entity, hero is Object, sword is Entity, sword instanceof Item, Item(sword).value, (sword as Entity) == null, (hero as IHasName).name);
            trace(hero instanceof Object, 5 is int, 5.5 is int, -1 is uint, "5" is Number, null is Object, (null as Item), Entity.prototype.isPrototypeOf(hero));
        }

        private static function applyDefaults(target:Object):void {
            for (var key:String in DEFAULTS) {
                if (!(key in target) || target[key] == null) target[key] = DEFAULTS[key];
            }
        }

        private static function keys(o:Object):String {
            var out:Array = [];
            for (var k:String in o) out.push(k);
            return out.sort().join(",");
        }

        private static function describe(v:*):String {
            var kind:String = typeof v;
            var cls:String = getQualifiedClassName(v);
            var extra:String = v is IHasName ? IHasName(v).name : v is Function ? "fn" : v is Array ? "len" + v.length : "";
            return kind + ":" + cls + ":" + extra + ":" + (typeof v == "object" && v != null);
        }
    }
}

interface IHasName {
    function get name():String;
}

dynamic class Entity implements IHasName {
    private var _name:String;
    public var kind:int;

    public function Entity(name:String, kind:int) {
        _name = name;
        this.kind = kind;
    }

    public function get name():String { return _name; }
}

final class Item implements IHasName {
    private var _name:String;
    public var value:int;

    public function Item(name:String, value:int) {
        _name = name;
        this.value = value;
    }

    public function get name():String { return _name; }

    public function toString():String { return "[Item " + _name + "]"; }
}
