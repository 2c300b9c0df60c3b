package theme {
    public var NAMES:Object = {warm: "orange", cold: "teal", depth: SHADES.length};
}
