package theme {
    public var lookups:int = 0;
}
