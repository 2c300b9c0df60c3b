"""What tools/movie-run and tools/export-hardening share about korvex-cli's
whole-movie exports: the exports, the memory limit, the sanitizer reports,
how a finished command is judged, where scratch folders go,
how an output is digested, and the results file in which export-hardening
hands its runs of the movies to movie-run, so that under the sanitizers each
export of a movie runs once, not once per tool."""

import hashlib
import json
import os
import re
import shutil
import signal

MEMORY_LIMIT = 4 << 30
SANITIZER = re.compile(r"ERROR: \w+Sanitizer|runtime error:|SUMMARY: \w+Sanitizer|hard rss limit exhausted")
# korvex-cli batch checks for leaks once, at its end: the runners run the
# commands of a batch that reports one again, each alone.
LEAK = re.compile(r"ERROR: LeakSanitizer")
# (format, the output's name in its folder, what the export leaves there);
# flex writes a project folder instead.
MOVIE_EXPORTS = (("fla", "movie.fla", "movie.fla"), ("xfl", "movie.xfl", "movie"),
                 ("xfl-zip", "movie.fla", "movie.fla"), ("html5", "movie.html", "movie.html"),
                 ("svg", "movie.svg", "movie.svg"), ("flex", None, None))
# Exports whose files hold the time they were written: digested by their names.
NAMES_ONLY = {"export-movie fla", "export-movie xfl", "export-movie xfl-zip"}


def movie_export(name, movie, folder):
    """The korvex-cli words of the export of that format of movie into folder,
    and what it leaves there (None: no one file)."""
    _, output, leaves = next(entry for entry in MOVIE_EXPORTS if entry[0] == name)
    tail = [os.path.join(folder, output)] if output else [folder, "Project"]
    return ["export-movie", name, movie] + tail, leaves


def sanitizer_build(cli):
    with open(cli, "rb") as f:
        return b"__asan_init" in f.read()


def limit_memory(asan):
    """Puts the memory limit on the korvex-cli processes this one starts from
    now on, not on this one (it may hold many movies): returns the words to put
    before a command. AddressSanitizer reserves terabytes of address space, so
    in a sanitizer build its RSS limit stands in for the address space limit."""
    if asan:
        options = [os.environ["ASAN_OPTIONS"]] if os.environ.get("ASAN_OPTIONS") else []
        os.environ["ASAN_OPTIONS"] = ":".join(options + ["hard_rss_limit_mb=%d" % (MEMORY_LIMIT >> 20)])
        return []
    # prlimit runs the command in its own process, so GNU time and the time limits still see it.
    return ["prlimit", "--as=%d" % MEMORY_LIMIT, "--"]


def scratch_parent():
    """Where scratch folders go (None: the usual place): in memory where there
    is one with 2 GiB free (a container's may hold only 64 MB), as the exports
    sync every file they write. The tests' scratch folders follow the same
    rule (tests/support/fixtures.h)."""
    shm = "/dev/shm"
    if os.path.isdir(shm) and os.access(shm, os.W_OK) and shutil.disk_usage(shm).free >= 2 << 30:
        return shm
    return None


def export_folder(scratch, name):
    """The output folder of the whole-movie export of that format in scratch."""
    return os.path.join(scratch, "export-movie-" + name)


def judge(code, err, limit, out=None, expected=None):
    """(status, why) of a command that ended with code (minus the number of
    the signal that killed it) and error output err; why is "" when it passed.
    limit: its processor time limit, which the kernel enforces with SIGXCPU
    and then SIGKILL; expected: what it must leave in out when it exits 0."""
    status = str(code)
    if code < 0:
        status = signal.Signals(-code).name if -code in signal.valid_signals() else str(-code)
        if -code in (signal.SIGXCPU, signal.SIGKILL):
            return status, "over the time limit of %g s" % limit
        return status, "killed by " + status
    report = first_line(err, SANITIZER)
    if report:
        return status, report
    if code not in (0, 1):
        return status, "exit status %d" % code
    if code == 1 and not any(line.startswith("korvex-cli: ") for line in err.splitlines()):
        return status, "exit status 1 without a reason"
    if code == 0 and expected and not os.path.exists(os.path.join(out, expected)):
        return status, "exit status 0 without " + expected
    return status, ""


def first_line(text, pattern=None):
    """The first line of text that is not blank (that pattern matches), stripped; "" when none is."""
    return next((line.strip() for line in text.splitlines() if (pattern.search(line) if pattern else line.strip())),
                "")


def output_digest(out_bytes, folder, names_only, stand_ins):
    """What a command printed, each (path, stand-in) of stand_ins put for the
    path, and the files it wrote in folder (with names_only their names alone)."""
    for path, stand_in in stand_ins:
        out_bytes = out_bytes.replace(os.fsencode(path), stand_in)
    digest = hashlib.sha256(out_bytes)
    if folder and os.path.isdir(folder):
        files = []
        for top, _, names in os.walk(folder):
            files += [os.path.join(top, name) for name in names]
        for path in sorted(files, key=os.fsencode):
            digest.update(b"\0" + os.fsencode(os.path.relpath(path, folder)) + b"\0")
            if names_only:
                continue
            with open(path, "rb") as f:
                digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()


def program_stamp(cli):
    """The korvex-cli program as path, size and modification time in ns."""
    made = os.stat(cli)
    return [os.fsdecode(os.path.realpath(cli)), made.st_size, made.st_mtime_ns]


def movie_key(data):
    return hashlib.sha256(data).hexdigest()


def movie_file_key(path):
    """movie_key of the file's bytes, read a piece at a time."""
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for piece in iter(lambda: f.read(1 << 20), b""):
            digest.update(piece)
    return digest.hexdigest()


def write_results(path, cli, results):
    """results: movie_key to label ("export-movie fla") to a result: exit code,
    status text and why the run failed ("" when it passed) as judge says,
    first error line and digest of the output as movie-run digests it."""
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"korvex-cli": program_stamp(cli), "movies": results}, f)


def read_results(path, cli):
    """The results write_results wrote for this very korvex-cli; none for another one."""
    try:
        with open(path, encoding="utf-8") as f:
            stored = json.load(f)
        return stored["movies"] if stored["korvex-cli"] == program_stamp(cli) else {}
    except (OSError, ValueError, KeyError, TypeError):
        return {}
