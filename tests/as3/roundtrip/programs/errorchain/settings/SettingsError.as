package settings {
    public class SettingsError extends Error {
        public var key:String;

        public function SettingsError(message:String, key:String = null) {
            super(message);
            this.key = key;
        }
    }
}
