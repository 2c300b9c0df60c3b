package flash.utils {
    // Declared for the compiler; the player defines it.
    public native function getDefinitionByName(name:String):Object;
}
