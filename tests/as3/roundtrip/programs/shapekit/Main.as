package {
    import flash.display.Sprite;
    import flash.utils.getDefinitionByName;
    import flash.utils.getQualifiedClassName;
    import geom.Circle;
    import geom.IShape;
    import geom.Shape;
    import geom.Square;
    import geom.Units;

    public class Main extends Sprite {
        public function Main() {
            trace(Units.SCALE, Units.label("!"), Shape.DEFAULT_SCALE, Shape.created, Units.lookups);
            var shapes:Array = [new Circle(2), new Square(3), new Circle(1.5, "disc")];
            for each (var s:IShape in shapes) {
                trace(s.describe(), s.area().toFixed(3), getQualifiedClassName(s));
                Registry.add(s as Shape);
                s.scale = s.scale * 2;
                trace(" scaled", s.describe(true), s.scale);
            }
            var kind:Class = getDefinitionByName("geom.Square") as Class;
            var made:IShape = new kind(4) as IShape;
            trace(made.describe(), made is Shape, made is Square, made is Circle);
            trace(Shape.created, Registry.names().join(","));
            var note:Tag = new Tag("k", 3);
            trace(note, note.weight, Tag.count);
        }
    }
}

import geom.Shape;

class Registry {
    private static var seen:Object = {};

    public static function add(shape:Shape):void {
        var key:String = shape.name;
        seen[key] = (seen[key] || 0) + 1;
    }

    public static function names():Array {
        var keys:Array = [];
        for (var k:String in seen) {
            keys.push(k + "=" + seen[k]);
        }
        keys.sort();
        return keys;
    }
}

class Tag {
    public static var count:int = 0;
    private var _key:String;
    private var _weight:Number;

    public function Tag(key:String, weight:Number = 1) {
        _key = key;
        _weight = weight;
        count++;
    }

    public function get weight():Number {
        return _weight * Shape.DEFAULT_SCALE;
    }

    public function toString():String {
        return "[Tag " + _key + "]";
    }
}
