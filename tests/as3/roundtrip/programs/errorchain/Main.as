package {
    import flash.display.Sprite;
    import settings.SettingsError;

    // A settings reader that wraps low-level failures into its own errors
    // and always records what it looked at.
    public class Main extends Sprite {
        private var visited:Array = [];

        public function Main() {
            trace(readPort("8080"), readPort("99999"), readPort("x"));
            trace(readEntry("depth=3"), readEntry("depth"), readEntry("=4"));
            trace(loadAll(["a=1", "b", "c=3"]), visited.join("|"));
            trace(checkedRatio(6, 3), checkedRatio(1, 0), checkedRatio(-1, 2));
            trace(withFallback("", "defaults"), withFallback("main", "defaults"), stage("parse"), visited.join("|"));
        }

        private function readPort(text:String):String {
            var port:int;
            try {
                port = parseInt(text, 10);
                if (isNaN(port) || String(port) != text) throw new SettingsError("not a number: " + text);
                if (port > 65535) throw new RangeError("port out of range: " + port);
                return "port " + port;
            } catch (e:RangeError) {
                return "range:" + e.message;
            } catch (e:SettingsError) {
                return "argument:" + e.message;
            } finally {
                visited.push("port " + text);
            }
            return "unreachable";
        }

        private function readEntry(line:String):String {
            var at:int = line.indexOf("=");
            try {
                if (at < 0) throw new SyntaxError("no '=' in " + line);
                if (at == 0) throw new SyntaxError("empty key");
                throw new Error(line.substr(0, at) + " -> " + line.substr(at + 1));
            } catch (e:SyntaxError) {
                return "syntax:" + e.message;
            } catch (other:Error) {
                return "entry:" + other.message;
            } finally {
                visited.push(at);
            }
            return "none";
        }

        private function loadAll(lines:Array):String {
            var loaded:Array = [];
            for each (var line:String in lines) {
                try {
                    try {
                        if (line.indexOf("=") < 0) throw new SyntaxError("bad line " + line);
                        loaded.push(line.split("=")[0]);
                    } catch (inner:SyntaxError) {
                        loaded.push("!" + line);
                        throw new Error("wrapped " + inner.message);
                    } finally {
                        visited.push("line " + line);
                    }
                } catch (outer:Error) {
                    visited.push(outer.message);
                }
            }
            return loaded.join(",");
        }

        private function checkedRatio(a:Number, b:Number):String {
            var note:String = "";
            try {
                if (b == 0) throw new RangeError("division by zero");
                if (a < 0) throw new SettingsError("negative", "a");
                note = "ok";
                return String(a / b);
            } catch (range:RangeError) {
                note = "range";
                return "inf:" + range.message;
            } finally {
                visited.push(note);
            }
            return "?";
        }

        // Falls back to a default when the primary source fails, and
        // reports a failing fallback too.
        private function withFallback(primary:String, fallback:String):String {
            try {
                if (primary.length == 0) throw new SettingsError("empty primary", "primary");
                visited.push("primary " + primary);
            } catch (failure:SettingsError) {
                try {
                    throw new SettingsError("fallback " + fallback + " after " + failure.message, failure.key);
                } catch (second:SettingsError) {
                    visited.push(second.key + ":" + second.message);
                } finally {
                    visited.push("fallback tried");
                }
            }
            return primary || fallback;
        }

        // Each stage throws its own error; the outer handler names the stage.
        private function stage(name:String):String {
            try {
                try {
                    throw new RangeError(name + " overflowed");
                } catch (range:RangeError) {
                    visited.push("stage " + range.message);
                } finally {
                    visited.push("stage done");
                }
            } catch (outer:Error) {
                return "failed " + name;
            }
            return "passed " + name;
        }
    }
}
