package theme {
    import colors.Rgb;

    public function ramp(from:Rgb, to:Rgb, steps:int):Vector.<Rgb> {
        var result:Vector.<Rgb> = new Vector.<Rgb>();
        for (var i:int = 0; i < steps; i++) result.push(from.mix(to, i / (steps - 1)));
        lookups++;
        return result;
    }
}
