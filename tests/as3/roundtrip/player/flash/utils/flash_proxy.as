package flash.utils {
    // Declared for the compiler; the player defines it.
    public namespace flash_proxy = "http://www.adobe.com/2006/actionscript/flash/proxy";
}
