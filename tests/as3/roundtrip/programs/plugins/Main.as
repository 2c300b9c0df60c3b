package {
    import flash.display.Sprite;

    public class Main extends Sprite {
        public function Main() {
            var registry:Registry = new Registry("desk");
            var audio:AudioPlugin = new AudioPlugin();
            registry.add(new BasicPlugin("video"));
            registry.add(audio);
            trace(registry.startAll().join("; "));
            trace(audio.describe());
            trace(registry.readSetting(audio, audio.codecSpace(), "ogg"));
            var tuning:Namespace = AudioPlugin.tuning;
            trace(registry.readGain(audio, tuning), audio.tuning::gain);
        }
    }
}
