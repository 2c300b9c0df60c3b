#!/usr/bin/env python3
"""as3_roundtrip.py --cli KORVEX_CLI --work DIR [--floor PERCENT] [--jobs N] [--no-play] [PROGRAM...]

The ActionScript 3 round trip: every program folder under programs/ (its
main class in Main.as, a Sprite that traces what it computes) is compiled
with Apache Royale's mxmlc (one JVM runs every compile of the run),
decompiled with "korvex-cli as3", and the decompiled source is compiled
again, as is the class folder that the FLA export writes beside its
document (every class and package-level definition). Each method's instructions with their operands (from korvex-cli's
p-code listing with bytes; branch targets as distances in instructions) are
then compared between the two movies, and both movies are played in an
independent player (Ruffle in headless Chromium, the one
../shared/tools/reference-render installs) whose trace() lines must be equal.

Fails when a program or its FLA class folder does not compile again, when the two movies trace
differently, or when the share of methods with equal instructions falls
below --floor. Prints the shares.

The player's API (flash.*) is not in the compiler's library: the programs
compile against the declarations in player/, which are left out of the
movies, so the player's own classes run.

The compiler is the one scripts/setup installs with npm, in
$KORVEX_ROYALE_DIR or else ${XDG_CACHE_HOME:-~/.cache}/korvex/royale. When it
is missing the test fails, unless setup left its note there that it could not
install the compiler: then the test is skipped (exit status 77).
"""

import argparse
import concurrent.futures
import functools
import http.server
import os
import pathlib
import re
import shutil
import subprocess
import sys
import threading

HERE = pathlib.Path(__file__).resolve().parent
SKIP = 77
PLAYER = HERE / "player"


def player_classes():
    """The qualified names of the player's classes declared in player/."""
    return sorted(".".join(path.relative_to(PLAYER).with_suffix("").parts) for path in PLAYER.rglob("*.as"))


def royale_home():
    base = os.environ.get("KORVEX_ROYALE_DIR")
    if not base:
        cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
        base = os.path.join(cache, "korvex", "royale")
    return pathlib.Path(base)


def find_compiler(home):
    sdk = home / "node_modules" / "@apache-royale" / "royale-js" / "royale-asjs"
    jar, player = sdk / "js" / "lib" / "mxmlc.jar", sdk / "frameworks" / "libs" / "player" / "11.7" / "playerglobal.swc"
    return (sdk, jar, player) if jar.exists() and player.exists() else None


class Compiler:
    """mxmlc in one JVM for every compile of the run (CompileServer.java);
    the compiles take turns."""

    TIME_LIMIT = 600

    def __init__(self, sdk, jar, player, memory="384m", quick_start=True):
        self.player = player
        java = os.path.join(os.environ["JAVA_HOME"], "bin", "java") if os.environ.get("JAVA_HOME") else "java"
        # Twenty compiles of small programs: the JVM's optimising compiler
        # would cost more processor time than it saves.
        tiers = ["-XX:TieredStopAtLevel=1"] if quick_start else []
        command = [java, "-Xmx" + memory, "-Dsun.io.useCanonCaches=false"] + tiers + [
                   "-Droyalelib=" + str(sdk / "frameworks"), "-cp", str(jar), str(HERE / "CompileServer.java")]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.lock = threading.Lock()

    def compile(self, source_dir, out):
        """None when the movie was written, else the compiler's errors."""
        arguments = ["--targets=SWF", "-compiler.compress=false", "-external-library-path+=" + str(self.player),
                     "-source-path+=" + str(source_dir), "-source-path+=" + str(PLAYER),
                     "-externs=" + ",".join(player_classes()), str(source_dir / "Main.as"), "-output", str(out)]
        code, printed = self.run(arguments, source_dir)
        if code != 0 or not out.exists():
            errors = [line for line in printed.splitlines() if "rror" in line or "^" in line]
            return "\n".join(errors[:40]) or printed[-2000:] or "exit %d, nothing printed" % code
        return None

    def run(self, arguments, what, time_limit=TIME_LIMIT):
        """(exit status, what the compiler printed) of one compile with these arguments."""
        if any(c in a for a in arguments for c in "\t\n\r"):
            raise RuntimeError("a path holds a tab or a line break: %s" % what)
        stopped = "the AS3 compiler stopped (more than %d s on %s, or see its errors above)" % (time_limit, what)
        with self.lock:
            if self.process.poll() is not None:
                raise RuntimeError(stopped)
            watchdog = threading.Timer(time_limit, self.process.kill)
            watchdog.start()
            try:
                self.process.stdin.write(("\t".join(arguments) + "\n").encode("utf-8"))
                self.process.stdin.flush()
                header = self.process.stdout.readline().split()
                if len(header) != 3 or header[0] != b"exit":
                    raise RuntimeError(stopped)
                printed = self.process.stdout.read(int(header[2])).decode("utf-8", "replace")
            finally:
                watchdog.cancel()
        return int(header[1]), printed

    def close(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass  # it stopped already
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()


def korvex(cli, movie, out, listing):
    shutil.rmtree(out, ignore_errors=True)
    run_korvex(cli, ["as3", str(movie), "--out", str(out)] + (["--bytes"] if listing else []))


def korvex_fla(cli, movie, folder):
    """The FLA export of movie into folder, its class files beside the document."""
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    run_korvex(cli, ["export-movie", "fla", str(movie), str(folder / "movie.fla")])


def run_korvex(cli, arguments):
    run = subprocess.run([cli] + arguments, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise RuntimeError("korvex-cli %s failed on %s: %s" % (arguments[0], arguments[1], run.stderr.strip()))


FUNCTION = re.compile(r"\bfunction\b")
BRANCH = re.compile(r"^offset: (-?\d+)$")
LOOKUP_SWITCH = re.compile(r"^(-?\d+)\((\d+)\)\[([-\d, ]*)\]$")


class Body:
    """One function's instructions as the listing gives them: (offset, size, name, operands)."""

    def __init__(self, indent):
        self.indent, self.instructions, self.nested, self.offset, self.size = indent, [], {}, 0, 0

    def add(self, name, operands):
        self.instructions.append((self.offset, self.size, name, operands))
        self.offset, self.size = self.offset + self.size, 0

    def compared(self):
        """The instructions with their operands; a branch target is the distance
        in instructions, since constant indices may take other byte counts."""
        kept = [i for i in self.instructions if not i[2].startswith("debug")]
        index = {offset: n for n, (offset, _, _, _) in enumerate(kept)}
        index[self.offset] = len(kept)

        def distance(n, target):
            # A target on a debug record stands for the next kept instruction.
            later = [k for k in index if k >= target]
            return "->%+d" % (index[min(later)] - n) if later else "->bytes %d" % target

        result = []
        for n, (offset, size, name, operands) in enumerate(kept):
            branch, switch = BRANCH.match(operands), LOOKUP_SWITCH.match(operands)
            if branch:
                operands = distance(n, offset + size + int(branch.group(1)))
            elif name == "lookupswitch" and switch:
                cases = [c for c in switch.group(3).split(", ") if c]
                operands = " ".join(distance(n, offset + int(c)) for c in [switch.group(1)] + cases)
            result.append(name + " " + operands)
            if n in self.nested:
                result.append("{" + " | ".join(self.nested[n]) + "}")
        return result


def method_instructions(folder):
    """{(file, function line, occurrence): [instruction, ...]} of a listing folder made with --bytes."""
    methods = {}
    for path in sorted(folder.rglob("*.as")):
        rel = path.relative_to(folder).as_posix()
        seen, open_bodies = {}, []
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            head = line.strip()
            if head.startswith("//"):
                if open_bodies:
                    open_bodies[-1].size = len(head[2:].split())
                continue
            if head.startswith("_as3_"):
                if open_bodies:
                    name, _, operands = head[5:].partition(" ")
                    open_bodies[-1].add(name, operands.strip())
                    if FUNCTION.search(operands):
                        # A nested function's body follows its newfunction line.
                        open_bodies.append(Body(None))
                continue
            depth = len(line) - len(line.lstrip(" "))
            if open_bodies and open_bodies[-1].indent is None and head == "{":
                open_bodies[-1].indent = depth
            elif not open_bodies and FUNCTION.search(head) and not head.startswith("}") and not head.endswith(";"):
                seen[head] = seen.get(head, 0) + 1
                body = Body(depth)
                body.key = (rel, head, seen[head])
                open_bodies.append(body)
            elif open_bodies and head.startswith("}") and depth == open_bodies[-1].indent:
                body = open_bodies.pop()
                if open_bodies:
                    parent = open_bodies[-1]
                    parent.nested[len([i for i in parent.instructions if not i[2].startswith("debug")]) - 1] = \
                        body.compared()
                else:
                    methods[body.key] = body.compared()
    return methods


def round_trip(cli, compiler, program, work):
    """(name, error, methods equal, methods): the two movies are first.swf and second.swf in work/name."""
    name = program.name
    folder = work / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    first, second = folder / "first.swf", folder / "second.swf"
    error = compiler.compile(program, first)
    if error:
        return name, "the program itself does not compile:\n" + error, 0, 0
    source = folder / "source"
    korvex(cli, first, source, False)
    error = compiler.compile(source, second)
    if error:
        return name, "the decompiled source does not compile again:\n" + error, 0, 0
    fla = folder / "fla"
    korvex_fla(cli, first, fla)
    error = compiler.compile(fla, folder / "from-fla.swf")
    if error:
        return name, "the class folder of the FLA export does not compile:\n" + error, 0, 0
    korvex(cli, first, folder / "listing-first", True)
    korvex(cli, second, folder / "listing-second", True)
    before, after = method_instructions(folder / "listing-first"), method_instructions(folder / "listing-second")
    equal = sum(1 for key, ops in before.items() if after.get(key) == ops)
    differing = [key for key, ops in before.items() if after.get(key) != ops]
    (folder / "differing.txt").write_text("".join("%s: %s #%d\n" % key for key in differing))
    return name, None, equal, len(before)


class Player:
    """Ruffle in headless Chromium, from the cache that reference-render fills
    (npm puppeteer-core and @ruffle-rs/ruffle); the movies are served on loopback."""

    RENDER = HERE.parents[3] / "shared" / "tools" / "reference-render" / "reference-render"

    def __init__(self):
        self.cache = pathlib.Path(os.environ.get("KORVEX_REFERENCE_CACHE")
                                  or os.path.join(os.path.expanduser("~"), ".cache", "korvex-reference"))

    def ready(self, movie):
        """None when the player is installed, else why not: its first run installs it."""
        if (self.cache / ".ready").exists():
            return None
        if not self.RENDER.exists():
            return "no reference player at %s" % self.RENDER
        run = subprocess.run([str(self.RENDER), str(movie), str(movie.with_suffix(".png"))],
                             capture_output=True, text=True, timeout=900)
        return None if (self.cache / ".ready").exists() else "reference-render could not install the player: " + (
            run.stderr.strip()[-2000:] or "exit %d" % run.returncode)

    def traces(self, movies, folder):
        """Plays the movies (each a distinct file name); {movie: [trace line, ...]}."""
        www = folder / "www"
        shutil.rmtree(www, ignore_errors=True)
        www.mkdir(parents=True)
        for item in (self.cache / "node_modules" / "@ruffle-rs" / "ruffle").iterdir():
            if item.is_file():
                shutil.copy(item, www)
        shutil.copy(HERE / "trace_page.html", www)
        for movie in movies:
            shutil.copy(movie, www / movie.name)
        shutil.copy(HERE / "trace_movies.mjs", self.cache / "trace_movies.mjs")
        handler = functools.partial(QuietHandler, directory=str(www))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            base = "http://127.0.0.1:%d" % server.server_address[1]
            subprocess.run(["node", "trace_movies.mjs", base, str(www)] + [m.name for m in movies],
                           cwd=self.cache, timeout=60 * len(movies) + 120, check=True)
        finally:
            server.shutdown()
        return {m: (www / m.name).with_suffix(".trace").read_text(encoding="utf-8").splitlines() for m in movies}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def trace_difference(before, after):
    """None when the traces are equal, else the first line that differs."""
    if before == after:
        return None
    for n, (a, b) in enumerate(zip(before + [""] * len(after), after + [""] * len(before))):
        if a != b:
            return "line %d: %r, recompiled %r" % (n + 1, a, b)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--floor", type=float, default=0.0)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--no-play", action="store_true", help="compare instructions only")
    parser.add_argument("programs", nargs="*")
    args = parser.parse_args()

    home = royale_home()
    found = find_compiler(home)
    if found is None:
        note = home / "setup-failed"
        if note.exists():
            print("as3 round trip skipped: scripts/setup could not install the AS3 compiler (%s)"
                  % note.read_text().strip())
            return SKIP
        print("as3 round trip: no AS3 compiler in %s; run scripts/setup" % home)
        return 1

    programs = sorted(p for p in (HERE / "programs").iterdir() if (p / "Main.as").exists())
    if args.programs:
        programs = [p for p in programs if p.name in args.programs]
    work = pathlib.Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    failures, equal, total, recompiled = 0, 0, 0, []
    compiler = Compiler(*found)
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for name, error, same, count in pool.map(lambda p: round_trip(args.cli, compiler, p, work), programs):
                equal, total = equal + same, total + count
                if error:
                    failures += 1
                    print("FAIL %s: %s" % (name, error))
                else:
                    recompiled.append(name)
                    print("ok   %s: %d of %d methods with equal instructions" % (name, same, count))
    finally:
        compiler.close()
    share = 100.0 * equal / total if total else 0.0
    print("as3 round trip: %d of %d programs compile again; %d of %d methods (%.1f%%) with equal instructions"
          % (len(recompiled), len(programs), equal, total, share))
    if share < args.floor:
        print("FAIL: the share of methods with equal instructions fell below %.1f%%" % args.floor)
        failures += 1
    if not args.no_play and recompiled:
        player = Player()
        why = player.ready(work / recompiled[0] / "first.swf")
        if why:
            print("FAIL: the movies cannot be played: " + why)
            return 1
        movies = {}
        for name in recompiled:
            for which in ("first", "second"):
                movie = work / "played" / ("%s-%s.swf" % (name, which))
                movie.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(work / name / (which + ".swf"), movie)
                movies[name, which] = movie
        traces = player.traces(list(movies.values()), work / "played")
        same = 0
        for name in recompiled:
            before, after = traces[movies[name, "first"]], traces[movies[name, "second"]]
            difference = trace_difference(before, after)
            if difference:
                failures += 1
                print("FAIL %s: the recompiled movie traces differently, %s" % (name, difference))
            else:
                same += 1
            if not before or any(line.startswith("player error:") for line in before):
                print("note %s: the program itself traces %s" % (name, before[0] if before else "nothing"))
        print("as3 round trip: %d of %d recompiled programs trace the same" % (same, len(recompiled)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
