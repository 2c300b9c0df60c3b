#!/usr/bin/env python3
"""as3_roundtrip.py --cli KORVEX_CLI --work DIR [--floor PERCENT] [--jobs N] [PROGRAM...]

The ActionScript 3 round trip: every program folder under programs/ (its
main class in Main.as) is compiled with Apache Royale's mxmlc (one JVM runs
every compile of the run), decompiled with
"korvex-cli as3", and the decompiled source is compiled again. Each method's
opcode sequence (from korvex-cli's p-code listing, operands left out) is then
compared between the two movies.

Fails when a program does not compile again, or when the share of methods
with equal opcode sequences falls below --floor. Prints the share.

The compiler is the one scripts/setup installs with npm, in
$KORVEX_ROYALE_DIR or else ${XDG_CACHE_HOME:-~/.cache}/korvex/royale. When it
is missing the test fails, unless setup left its note there that it could not
install the compiler: then the test is skipped (exit status 77).
"""

import argparse
import concurrent.futures
import os
import pathlib
import re
import shutil
import subprocess
import sys
import threading

HERE = pathlib.Path(__file__).resolve().parent
SKIP = 77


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

    def __init__(self, sdk, jar, player):
        self.player = player
        java = os.path.join(os.environ["JAVA_HOME"], "bin", "java") if os.environ.get("JAVA_HOME") else "java"
        # Twenty compiles of small programs: the JVM's optimising compiler
        # would cost more processor time than it saves.
        command = [java, "-Xmx384m", "-Dsun.io.useCanonCaches=false", "-XX:TieredStopAtLevel=1",
                   "-Droyalelib=" + str(sdk / "frameworks"), "-cp", str(jar), str(HERE / "CompileServer.java")]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.lock = threading.Lock()

    def compile(self, source_dir, out):
        """None when the movie was written, else the compiler's errors."""
        arguments = ["--targets=SWF", "-compiler.compress=false", "-external-library-path+=" + str(self.player),
                     "-source-path+=" + str(source_dir), str(source_dir / "Main.as"), "-output", str(out)]
        if any(c in a for a in arguments for c in "\t\n\r"):
            raise RuntimeError("a path holds a tab or a line break: %s" % source_dir)
        stopped = "the AS3 compiler stopped (more than %d s on %s, or see its errors above)" % (
            self.TIME_LIMIT, source_dir)
        with self.lock:
            if self.process.poll() is not None:
                raise RuntimeError(stopped)
            watchdog = threading.Timer(self.TIME_LIMIT, self.process.kill)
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
        if int(header[1]) != 0 or not out.exists():
            errors = [line for line in printed.splitlines() if "rror" in line or "^" in line]
            return "\n".join(errors[:40]) or printed[-2000:] or "exit %s, nothing printed" % header[1].decode()
        return None

    def close(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass  # it stopped already
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()


def korvex(cli, movie, out, pcode):
    shutil.rmtree(out, ignore_errors=True)
    command = [cli, "as3", str(movie), "--out", str(out)] + (["--pcode"] if pcode else [])
    run = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise RuntimeError("korvex-cli as3 failed on %s: %s" % (movie, run.stderr.strip()))


FUNCTION = re.compile(r"\bfunction\b")


def method_opcodes(folder):
    """{(file, function line, occurrence): [opcode, ...]} of a p-code listing folder."""
    methods = {}
    for path in sorted(folder.rglob("*.as")):
        rel = path.relative_to(folder).as_posix()
        key, seen, indent = None, {}, 0
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            if line.startswith("\t"):
                if key is not None:
                    word = line.strip().split(" ", 1)[0]
                    # Debug records carry no meaning for the comparison.
                    if word.startswith("_as3_") and not word.startswith("_as3_debug"):
                        methods[key].append(word[5:])
                continue
            depth = len(line) - len(line.lstrip(" "))
            head = line.strip()
            if key is None and FUNCTION.search(head) and not head.startswith("}"):
                seen[head] = seen.get(head, 0) + 1
                key, indent = (rel, head, seen[head]), depth
                methods[key] = []
            elif key is not None and head.startswith("}") and depth == indent:
                # The method's own closing brace; a nested function's lies deeper.
                key = None
    return methods


def round_trip(cli, compiler, program, work):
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
    korvex(cli, first, folder / "pcode-first", True)
    korvex(cli, second, folder / "pcode-second", True)
    before, after = method_opcodes(folder / "pcode-first"), method_opcodes(folder / "pcode-second")
    equal = sum(1 for key, ops in before.items() if after.get(key) == ops)
    differing = [key for key, ops in before.items() if after.get(key) != ops]
    (folder / "differing.txt").write_text("".join("%s: %s #%d\n" % key for key in differing))
    return name, None, equal, len(before)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--floor", type=float, default=0.0)
    parser.add_argument("--jobs", type=int, default=3)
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
    failures, equal, total = 0, 0, 0
    compiler = Compiler(*found)
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for name, error, same, count in pool.map(lambda p: round_trip(args.cli, compiler, p, work), programs):
                equal, total = equal + same, total + count
                if error:
                    failures += 1
                    print("FAIL %s: %s" % (name, error))
                else:
                    print("ok   %s: %d of %d methods with equal opcodes" % (name, same, count))
    finally:
        compiler.close()
    share = 100.0 * equal / total if total else 0.0
    print("as3 round trip: %d of %d programs compile again; %d of %d methods (%.1f%%) with equal opcodes"
          % (len(programs) - failures, len(programs), equal, total, share))
    if share < args.floor:
        print("FAIL: the share of methods with equal opcodes fell below %.1f%%" % args.floor)
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
