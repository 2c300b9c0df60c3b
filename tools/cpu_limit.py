"""The processor-time limit that tools/movie-run and tools/export-hardening
keep on a running korvex-cli batch: the processor time of one command, with a
limit on the clock for a command that waits without working."""

import os
import time


def processor_seconds(pid, follow_child=False):
    """The processor time used so far by process pid, or with follow_child by
    the program it runs (pid being /usr/bin/time); 0 when there is none (not
    started yet, or ended)."""
    try:
        if follow_child:
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                pid = int(f.read().split()[0])
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return 0.0


def over_limit(pid, used, began, limit, wall_seconds, follow_child=False):
    """Why the command that began at time.monotonic() began, with the process
    at used seconds of processor time then, is to be stopped: more than limit
    seconds of processor time since, or more than wall_seconds on the clock;
    "" while neither."""
    if processor_seconds(pid, follow_child) - used > limit:
        return "over the time limit of %g s" % limit
    if time.monotonic() - began > wall_seconds:
        return "still running after %g s" % wall_seconds
    return ""
