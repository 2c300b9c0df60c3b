#!/usr/bin/env python3
"""How tools/as3-recompile declares the player's API for a movie and whose
fault each compiler error is: the stubs', lax original code kept as it was,
or the decompiler's. Small movies of a few class files, no compiler run."""

import importlib.machinery
import importlib.util
import pathlib
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parents[2] / "tools"
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS.parent / "tests" / "as3" / "roundtrip"))

from as3_sources import read_folder  # noqa: E402
from as3_stubs import Stubs  # noqa: E402

loader = importlib.machinery.SourceFileLoader("as3_recompile", str(TOOLS / "as3-recompile"))
spec = importlib.util.spec_from_loader("as3_recompile", loader)
recompile = importlib.util.module_from_spec(spec)
loader.exec_module(recompile)

# The top-level names of the compiler's library the tests need.
LIBRARY = {"Error", "TypeError", "RangeError", "RegExp", "Date", "Array"}


class MovieOf:
    """Class files written into a folder, with the names their ABC would hold."""

    def __init__(self, files, multinames):
        self.folder = tempfile.TemporaryDirectory()
        root = pathlib.Path(self.folder.name)
        for relative, text in files.items():
            (root / relative).parent.mkdir(parents=True, exist_ok=True)
            (root / relative).write_text(text, encoding="utf-8")
        self.sources = read_folder(root)
        dump = "".join("multiname %d: %s\n" % (i, m) for i, m in enumerate(multinames, 1))
        self.abc = recompile.AbcNames(dump, "")
        self.stubs = Stubs(self.sources, self.abc, LIBRARY)

    def judged(self, path, line, message):
        """The cause the tool gives an error at that line of the file."""
        movie = recompile.Movie.__new__(recompile.Movie)
        movie.files, movie.stubs, movie.abc = self.sources, self.stubs, self.abc
        movie.stub_folder = pathlib.Path(self.folder.name) / "stubs"
        source = next(s for s in self.sources if s.relative == path)
        problem = recompile.Problem(str(source.path), line, 1, message, source.lines[line - 1].strip())
        movie.problems = [problem]
        movie.judge()
        return problem.cause


KEYS = """package input
{
    import flash.events.KeyboardEvent;
    import flash.events.IEventDispatcher;

    public function listen(target:IEventDispatcher) : void
    {
        target.addEventListener(KeyboardEvent.KEY_UP, null);
    }
}
"""

CHART = """package charts
{
    import flash.events.IEventDispatcher;

    public interface IChart extends IEventDispatcher
    {
        function get size() : int;
    }
}
"""

TRANSFORM = """package geom
{
    import flash.geom.Matrix3D;

    public class Transform extends flash.geom.Transform
    {
        override public function set matrix3D(param1:Matrix3D)
        {
        }// end function
    }
}
"""

PLAYER = """package media
{
    public class Player
    {
        private function load() : void
        {
        }// end function

        public function play(param1:String) : void
        {
        }// end function
    }
}
"""

SHELL = """package
{
    import media.Player;

    public class Shell
    {
        private var player:Player;
        private var _loc_9:int;

        public function Shell()
        {
            this.player.load();
            this.player.play("a", "b");
            addEventListener("added", init);
            if (param1.length & 1 == 1)
            {
                _loc_2 = true;
            }
            var _loc_3:Number = !muted && volume;
            this.player.speed = 2;
            var _loc_4:Array = /a/.exec("a");
        }// end function
    }
}
"""

LINK = """package lists
{

    class Link
    {
        public const ptr:int = 0;
        public static const NONE:int = 0;
        public var next:Link;

        function Link(param1:int)
        {
            this.ptr = param1;
            NONE = param1;
        }// end function

        public function relink(param1:int) : void
        {
            this.ptr = param1;
        }// end function
    }
}
"""


class Stubs_(unittest.TestCase):
    def setUp(self):
        self.movie = self.movie_of({"input/listen.as": KEYS, "charts/IChart.as": CHART, "geom/Transform.as": TRANSFORM},
                             ["flash.events::KeyboardEvent", "flash.events::IEventDispatcher", "KEY_UP",
                              "flash.geom::Transform", "flash.geom::Matrix3D", "matrix3D"])

    def movie_of(self, files, multinames):
        movie = MovieOf(files, multinames)
        self.addCleanup(movie.folder.cleanup)
        return movie

    def test_statics_reached_from_a_package_function(self):
        self.assertIn("KEY_UP", self.movie.stubs.stubs["flash.events.KeyboardEvent"].statics)

    def test_the_players_interfaces_declare_their_published_members(self):
        members = self.movie.stubs.stubs["flash.events.IEventDispatcher"].members
        self.assertTrue({"addEventListener", "dispatchEvent", "hasEventListener", "removeEventListener",
                         "willTrigger"} <= set(members))

    def test_the_players_error_kinds_are_declared_over_the_library(self):
        for name in ("TypeError", "RangeError"):
            self.assertEqual(self.movie.stubs.stubs[name].base, "Error", name)

    def test_a_setter_overridden_without_a_return_type_is_declared_so(self):
        text = self.movie.stubs.text(self.movie.stubs.stubs["flash.geom.Transform"])
        self.assertIn("function set matrix3D(value:flash.geom.Matrix3D) {}", text)


class Causes(unittest.TestCase):
    def test_causes(self):
        movie = MovieOf({"media/Player.as": PLAYER, "Shell.as": SHELL}, ["load", "play", "init", "speed", "exec"])
        cases = [
            (12, "Attempted access of inaccessible method load through a reference with static type Player.",
             "original"),
            (13, "Incorrect number of arguments.  Expected no more than 1", "original"),
            (14, "Access of undefined property init.", "original"),
            (15, "Implicit coercion of a value of type Boolean to an unrelated type Number.", "original"),
            (17, "Access of undefined property _loc_2.", "decompiler"),
            (19, "Implicit coercion of a value of type Boolean to an unrelated type Number.", "decompiler"),
            (20, "Access of possibly undefined property speed through a reference with static type media:Player.",
             "original"),
            (21, "Implicit coercion of a value of type RegExpResult to an unrelated type Array.", "stubs"),
        ]
        self.addCleanup(movie.folder.cleanup)
        for line, message, cause in cases:
            self.assertEqual(movie.judged("Shell.as", line, message), cause, message)

    def test_a_constant_set_by_its_constructor_is_the_originals(self):
        movie = MovieOf({"lists/Link.as": LINK}, ["ptr", "NONE", "next"])
        self.addCleanup(movie.folder.cleanup)
        message = "Illegal assignment to a variable specified as constant."
        # The instance constant in the constructor; a static one, or one set by another method, is not.
        for line, cause in [(12, "original"), (13, "decompiler"), (18, "decompiler")]:
            self.assertEqual(movie.judged("lists/Link.as", line, message), cause, line)


if __name__ == "__main__":
    unittest.main()
