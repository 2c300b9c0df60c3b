package {
    import flash.display.Sprite;

    // A small widget toolkit: a base widget whose setters invalidate and
    // count, subclasses that override accessors and call up with super,
    // an interface for things that lay out, static registries filled by
    // static code with side effects, and names used both as static and
    // instance members.
    public class Main extends Sprite {
        public function Main() {
            trace("boot", Widget.created, Theme.log.join(","));
            var label:Label = new Label("Hello");
            var button:Button = new Button("OK", 3);
            label.width = 120;
            label.width = 120;
            label.text = "World";
            button.width = -5;
            button.enabled = false;
            trace(label.describe(), "|", button.describe());
            trace(label.dirty, button.dirty, Widget.created, Widget.invalidations);
            var box:Box = new Box(4);
            box.add(label).add(button).add(new Label("tail"));
            box.layout();
            trace(box.describe(), box.count, box.width);
            var items:Array = [label, button, box];
            for (var i:int = 0; i < items.length; i++) {
                var w:Widget = items[i];
                var l:ILayout = w as ILayout;
                trace(i, w.kind, w is ILayout, l != null ? l.measure() : -1, w.id);
            }
            trace(Button.name, button.name, Button.total(), button.total());
            trace(Theme.get("accent"), Theme.get("missing"), Theme.size);
            Theme.size += 2;
            Theme.size++;
            trace(Theme.size, Theme.log.join(","));
        }
    }
}

interface ILayout {
    function layout():void;
    function measure():int;
}

class Theme {
    public static var log:Array = [];
    private static var values:Object = build();
    private static var _size:int = 10;
    log.push("theme:" + _size);

    private static function build():Object {
        log.push("build");
        var o:Object = {};
        o["accent"] = "#" + (0xFF8800).toString(16);
        o.base = "#fff";
        return o;
    }

    public static function get(key:String):String {
        return key in values ? values[key] : "(" + key + ")";
    }

    public static function get size():int {
        log.push("get" + _size);
        return _size;
    }

    public static function set size(v:int):void {
        log.push("set" + v);
        _size = v;
    }
}

class Widget {
    public static var created:int = 0;
    public static var invalidations:int = 0;
    private static var nextId:int = 100;

    protected var _width:Number = 0;
    private var _dirty:Boolean;
    private var _id:int;

    public function Widget() {
        created++;
        _id = nextId++;
    }

    public function get id():int { return _id; }

    public function get kind():String { return "widget"; }

    public function get dirty():Boolean { return _dirty; }

    public function get width():Number { return _width; }

    public function set width(value:Number):void {
        if (value == _width) return;
        _width = value;
        invalidate();
    }

    protected function invalidate():void {
        _dirty = true;
        invalidations++;
    }

    public function describe():String {
        return kind + "#" + id + "[" + width + "]";
    }
}

class Label extends Widget {
    private var _text:String;

    public function Label(text:String) {
        super();
        _text = text;
    }

    override public function get kind():String { return "label"; }

    public function get text():String { return _text; }

    public function set text(value:String):void {
        _text = value;
        invalidate();
    }

    override public function describe():String {
        return super.describe() + "'" + text + "'";
    }
}

class Button extends Label {
    public static var name:String = "Button";
    private static var clicks:int = 0;
    public var name:String;
    private var _enabled:Boolean = true;

    public function Button(label:String, presses:int) {
        super(label.toUpperCase());
        this.name = "btn_" + label;
        Button.clicks += presses;
    }

    public static function total():int { return clicks * 10; }

    public function total():int { return clicks + (enabled ? 1 : 0); }

    override public function get kind():String { return "button"; }

    override public function set width(value:Number):void {
        super.width = value < 0 ? 0 : value + 8;
    }

    override public function get width():Number {
        return super.width * 2;
    }

    public function get enabled():Boolean { return _enabled; }

    public function set enabled(value:Boolean):void {
        _enabled = value;
    }

    override public function describe():String {
        return (enabled ? "" : "~") + super.describe();
    }
}

class Box extends Widget implements ILayout {
    private var children:Array = [];
    private var gap:int;

    public function Box(gap:int = 2) {
        this.gap = gap;
    }

    override public function get kind():String { return "box"; }

    public function get count():int { return children.length; }

    public function add(child:Widget):Box {
        children.push(child);
        return this;
    }

    public function layout():void {
        width = measure();
    }

    public function measure():int {
        var total:int = 0;
        for each (var c:Widget in children) total += c.width + gap;
        return children.length ? total - gap : 0;
    }

    override public function describe():String {
        var parts:Array = [];
        for each (var c:Widget in children) parts.push(c.kind);
        return super.describe() + "{" + parts.join(" ") + "}";
    }
}
