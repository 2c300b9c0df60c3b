package flash.utils {
    // Declared for the compiler only (left out of the movie).
    public dynamic class Proxy {
        flash_proxy function getProperty(name:*):* { return undefined; }
        flash_proxy function setProperty(name:*, value:*):void {}
        flash_proxy function hasProperty(name:*):Boolean { return false; }
        flash_proxy function deleteProperty(name:*):Boolean { return false; }
        flash_proxy function callProperty(name:*, ... rest):* { return undefined; }
        flash_proxy function nextNameIndex(index:int):int { return 0; }
        flash_proxy function nextName(index:int):String { return null; }
        flash_proxy function nextValue(index:int):* { return undefined; }
    }
}
