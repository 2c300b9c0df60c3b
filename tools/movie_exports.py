"""What tools/movie-run and tools/export-hardening share about korvex-cli's
whole-movie exports: the exports, the memory limit and the sanitizer reports,
how an output is digested, and the results file in which export-hardening
hands its runs of the movies to movie-run, so that under the sanitizers each
export of a movie runs once, not once per tool."""

import hashlib
import json
import os
import re
import resource

MEMORY_LIMIT = 4 << 30
SANITIZER = re.compile(r"ERROR: \w+Sanitizer|runtime error:|SUMMARY: \w+Sanitizer|hard rss limit exhausted")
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
    """Puts the memory limit on every process this one starts from now on:
    AddressSanitizer reserves terabytes of address space, so in a sanitizer
    build its RSS limit stands in for the address space limit."""
    if asan:
        options = [os.environ["ASAN_OPTIONS"]] if os.environ.get("ASAN_OPTIONS") else []
        os.environ["ASAN_OPTIONS"] = ":".join(options + ["hard_rss_limit_mb=%d" % (MEMORY_LIMIT >> 20)])
    else:
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def first_line(text):
    return next((line.strip() for line in text.splitlines() if line.strip()), "")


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


def write_results(path, cli, results):
    """results: movie_key to label ("export-movie fla") to a result: exit code,
    first error line, digest of the output as movie-run digests it, and why the
    run failed ("" when it passed)."""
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
