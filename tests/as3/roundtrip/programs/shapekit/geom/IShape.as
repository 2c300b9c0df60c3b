package geom {
    public interface IShape {
        function get scale():Number;
        function set scale(value:Number):void;
        function get name():String;
        function area():Number;
        function describe(verbose:Boolean = false, prefix:String = "-"):String;
    }
}
