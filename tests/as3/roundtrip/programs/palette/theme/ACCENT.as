package theme {
    import colors.Rgb;

    public const ACCENT:Rgb = new Rgb(255, 128, 0);
}
