package colors {
    public const BLACK:Rgb = new Rgb(0, 0, 0);
}
