package theme {
    import colors.BLACK;
    import colors.Rgb;

    public const SHADES:Vector.<Rgb> = ramp(BLACK, ACCENT, 4);
}
