package util {
    public const MAX_LEVEL:int = 99;
}
