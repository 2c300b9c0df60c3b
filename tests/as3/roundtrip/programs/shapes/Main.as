package {
    import flash.display.Sprite;

    // A scene of shapes: abstract-style base class, overridden getters,
    // super calls beside closures, casts with as and is, a static
    // registry with a lazily built table, and a switch on true.
    public class Main extends Sprite {
        public function Main() {
            var scene:Vector.<Shape> = new Vector.<Shape>();
            scene.push(new Circle(1, 1, 2), new Rect(0, 0, 3, 4), new Square(5, 5, 2), Shape.create("circle", 0, 0, 1));
            scene.push(Shape.create("rect", 1, 1, 2, 5), Shape.create("hexagon", 0, 0, 1));
            var total:Number = 0;
            for (var i:int = 0; i < scene.length; i++) {
                var s:Shape = scene[i];
                if (s == null) {
                    trace(i, "unknown kind");
                    continue;
                }
                total += s.area;
                var sq:Square = s as Square;
                trace(i, s.describe(), s is Rect, sq != null ? "side " + sq.side : "-", classify(s));
            }
            trace("total", Math.round(total * 100) / 100, "made", Shape.made);
            var grown:Array = [];
            for each (var shape:Shape in scene) if (shape) grown.push(shape.scaled(2)());
            trace(grown.join(" "));
        }

        private function classify(s:Shape):String {
            switch (true) {
                case s.area > 20: return "large";
                case s.area > 5: return "medium";
                default: return "small";
            }
        }
    }
}

class Shape {
    public static var made:int = 0;
    private static var _kinds:Object;
    protected var x:Number;
    protected var y:Number;

    public function Shape(x:Number, y:Number) {
        this.x = x;
        this.y = y;
        made++;
    }

    private static function get kinds():Object {
        if (_kinds == null) {
            _kinds = {};
            _kinds["circle"] = function (a:Array):Shape { return new Circle(a[0], a[1], a[2]); };
            _kinds["rect"] = function (a:Array):Shape { return new Rect(a[0], a[1], a[2], a[3]); };
        }
        return _kinds;
    }

    public static function create(kind:String, ...args):Shape {
        var make:Function = kinds[kind];
        return make == null ? null : make(args);
    }

    public function get area():Number { return 0; }

    public function get name():String { return "shape"; }

    public function describe():String {
        return name + "@" + x + "," + y + " area " + area.toFixed(2);
    }

    public function scaled(k:Number):Function {
        return function ():String { return name + "x" + k + "=" + (area * k * k).toFixed(1); };
    }
}

class Circle extends Shape {
    private var r:Number;

    public function Circle(x:Number, y:Number, r:Number) {
        super(x, y);
        this.r = r;
    }

    override public function get area():Number { return Math.PI * r * r; }

    override public function get name():String { return "circle"; }
}

class Rect extends Shape {
    protected var w:Number;
    protected var h:Number;

    public function Rect(x:Number, y:Number, w:Number, h:Number) {
        super(x, y);
        this.w = w;
        this.h = h;
    }

    override public function get area():Number { return w * h; }

    override public function get name():String { return "rect"; }

    override public function describe():String {
        var text:String = super.describe();
        var wrap:Function = function ():String { return "[" + text + "]"; };
        return wrap() + " " + w + "x" + h;
    }
}

class Square extends Rect {
    public function Square(x:Number, y:Number, side:Number) {
        super(x, y, side, side);
    }

    public function get side():Number { return w; }

    override public function get name():String { return "square:" + super.name; }

    override public function scaled(k:Number):Function {
        var inner:Function = super.scaled(k);
        return function ():String { return "<" + inner() + ">"; };
    }
}
