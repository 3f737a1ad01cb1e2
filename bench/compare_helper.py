#!/usr/bin/env python3
"""The parts of bench/compare.sh that shell tools do badly.

  compare_helper.py mix text|binary OUT MEGABYTES ROOT...
      concatenates regular files found under the roots (sorted walk, so the
      same machine gives the same corpus) until OUT holds MEGABYTES * 10^6
      bytes: text files only for "text", non-text files only for "binary";
      at most 1 MB of each file, so that no one file makes up the mix
  compare_helper.py smallfiles FOLDER COUNT MAXBYTES ROOT...
      copies COUNT regular files of 1..MAXBYTES bytes into FOLDER, flat, under
      their own names: taken from the roots in turn (so that text and binary
      files mix), skipping a name already taken, since an archive stores bare
      names, and names an archive cannot store
  compare_helper.py entropy FILE
      order-0 entropy in bits per byte
  compare_helper.py rounds RUNS PLAN
      PLAN holds one command a line: KEY, a tab, SETUP, a tab, COMMAND. Runs
      every command once to warm the cache, then RUNS rounds of all of them
      in turn, each after `bash -c SETUP` (not timed), so that a busy moment
      of the machine falls on all commands alike. Prints a line per command:
      KEY, the median wall time, the median processor time (user + system,
      all processes of the command) and the shortest wall time, in seconds;
      fails if any run fails
"""
import math
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

SAMPLE = 8192
PER_FILE = 1000 * 1000


def looks_like_text(path):
    # A NUL byte in the first block is what tells binaries from text in practice.
    try:
        with open(path, "rb") as f:
            head = f.read(SAMPLE)
    except OSError:
        return False
    return len(head) > 0 and b"\0" not in head


def regular_files(roots):
    for root in roots:
        for folder, subfolders, names in os.walk(root):
            subfolders.sort()
            for name in sorted(names):
                path = os.path.join(folder, name)
                if os.path.isfile(path) and not os.path.islink(path):
                    yield path


def mix(kind, out, megabytes, roots):
    wanted = int(megabytes) * 1000 * 1000
    compressed = (".gz", ".xz", ".bz2", ".zst", ".png", ".jpg", ".gif", ".zip")
    written = 0
    with open(out, "wb") as sink:
        for path in regular_files(roots):
            if path.endswith(compressed) or looks_like_text(path) != (kind == "text"):
                continue
            try:
                with open(path, "rb") as f:
                    data = f.read(min(PER_FILE, wanted - written))
            except OSError:
                continue
            sink.write(data)
            written += len(data)
            if written >= wanted:
                return
    sys.exit(f"only {written} bytes of {kind} found under {' '.join(roots)}")


def storable(name):
    return "\\" not in name and len(name.encode()) <= 255


def smallfiles(folder, count, maxbytes, roots):
    os.makedirs(folder, exist_ok=True)
    walks = [regular_files([root]) for root in roots]
    taken = set()
    while walks and len(taken) < int(count):
        for walk in list(walks):
            path = next(walk, None)
            while path is not None:
                name = os.path.basename(path)
                if name not in taken and storable(name) and 0 < os.path.getsize(path) <= int(maxbytes):
                    break
                path = next(walk, None)
            if path is None:
                walks.remove(walk)
                continue
            shutil.copyfile(path, os.path.join(folder, name))
            taken.add(name)
            if len(taken) == int(count):
                return
    sys.exit(f"only {len(taken)} small files found under {' '.join(roots)}")


def entropy(path):
    counts = [0] * 256
    with open(path, "rb") as f:
        while block := f.read(1 << 24):
            for value in range(256):
                counts[value] += block.count(value)
    total = sum(counts)
    bits = -sum(c / total * math.log2(c / total) for c in counts if c)
    print(f"{bits:.3f}")


def timed(command, setup):
    if setup and subprocess.run(["bash", "-c", setup]).returncode != 0:
        sys.exit(f"failed: {setup}")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    result = subprocess.run(["bash", "-c", command])
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {command}")
    return wall, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime


def rounds(runs, plan):
    with open(plan) as f:
        commands = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    walls = {key: [] for key, _, _ in commands}
    cpus = {key: [] for key, _, _ in commands}
    for round_ in range(int(runs) + 1):
        for key, setup, command in commands:
            wall, cpu = timed(command, setup)
            if round_ > 0:
                walls[key].append(wall)
                cpus[key].append(cpu)
    for key, _, _ in commands:
        print(f"{key} {statistics.median(walls[key]):.4f} {statistics.median(cpus[key]):.4f} {min(walls[key]):.4f}")


def main(argv):
    commands = {
        "mix": (mix, 4),
        "smallfiles": (smallfiles, 4),
        "entropy": (entropy, 1),
        "rounds": (rounds, 2),
    }
    if len(argv) < 2 or argv[1] not in commands or len(argv) - 2 < commands[argv[1]][1]:
        sys.exit(__doc__)
    function, fixed = commands[argv[1]]
    arguments = argv[2:]
    if function in (mix, smallfiles):
        function(*arguments[: fixed - 1], arguments[fixed - 1 :])
    else:
        function(*arguments)


if __name__ == "__main__":
    main(sys.argv)
