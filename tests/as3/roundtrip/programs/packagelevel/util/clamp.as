package util {
    public function clamp(v:int, lo:int, hi:int):int {
        return v < lo ? lo : (v > hi ? hi : v);
    }
}
