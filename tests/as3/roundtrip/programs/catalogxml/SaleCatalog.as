package {
    public class SaleCatalog extends Catalog {
        private var percent:int;

        public function SaleCatalog(source:XML, percent:int, category:String = "") {
            super(source);
            this.percent = percent;
            filter = category;
        }

        override mx_internal function prices():Array {
            var cut:Array = super.mx_internal::prices();
            for (var i:int = 0; i < cut.length; i++) cut[i] = Math.round(cut[i] * (100 - percent)) / 100;
            return cut;
        }

        override public function label():String { return "sale " + percent + "% " + super.label(); }
    }
}
