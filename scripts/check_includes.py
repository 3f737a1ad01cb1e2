#!/usr/bin/env python3
"""Fails on an #include that points the wrong way between the layers.

    scripts/check_includes.py [SOURCE ROOT]        (default: this repository)

Every #include "..." of every source is resolved as the compiler would (beside
the including file first, then from the source root) and the arrow from the
including file's layer to the included file's layer is checked against the
arrows of layers.txt. Includes that resolve to no file of ours (system headers, the
files moc generates) are not arrows. Each forbidden arrow is printed as
file:line: from -> to ("include"); the exit status is 1 if there was one.
"""
import os
import re
import sys



def read_layers(root):
    """Layer -> (the layers it may include besides itself, single headers it may include)."""
    layers = {}
    with open(os.path.join(root, "layers.txt"), encoding="utf-8") as text:
        for line in text:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            head, _, allowed = line.partition(":")
            layer = head.split()[0]
            entries = allowed.split()
            layers[layer] = ({e for e in entries if not e.endswith(".h")}, {e for e in entries if e.endswith(".h")})
    return layers


# Folders that may include any layer: they exist to test, measure and draw.
FREE = ("tests", "bench", "fuzz", "tools")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(relative, layers):
    """The layer (or free folder) a path relative to the root belongs to."""
    for folder in sorted(list(layers) + list(FREE), key=len, reverse=True):
        if relative == folder or relative.startswith(folder + "/"):
            return folder
    return None


def sources(root):
    for folder, subfolders, files in os.walk(root):
        # Build trees (with their links back into the sources, or a copy of
        # them, as the package build's build-deb/), and hidden folders, hold
        # nothing of ours.
        subfolders[:] = sorted(
            d for d in subfolders
            if not d.startswith(".")
            and not (folder == root and d.startswith("build"))
            and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root)


def resolve(root, including, included):
    """The included file relative to the root, or None if it is not ours."""
    for base in (os.path.dirname(os.path.join(root, including)), root):
        candidate = os.path.normpath(os.path.join(base, included))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, root)
            if not relative.startswith(".."):
                return relative
    return None


def check(root):
    layers = read_layers(root)
    faults = []
    for source in sources(root):
        layer = layer_of(source, layers)
        if layer is None:
            if source.count("/") > 0:
                faults.append(f"{source}: in no layer; give its folder a place in layers.txt")
            continue
        if layer in FREE:
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, source, match.group(1))
                if target is None:
                    continue
                to = layer_of(target, layers)
                allowed, headers = layers[layer]
                if to == layer or to in allowed or target in headers:
                    continue
                faults.append(f'{source}:{number}: {layer} -> {to or target} ("{match.group(1)}")')
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the layers' arrows")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
