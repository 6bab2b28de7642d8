#!/usr/bin/env python3
"""Finds include cycles between modules.

A module is a header with its source file: app/tweaks/tweak_store.h and app/tweaks/tweak_store.cpp
form the module app/tweaks/tweak_store; where a library keeps its headers in include/ and its sources
in src/ (core, ui), ui/include/isl_dib.h and ui/src/isl_dib.cpp form the module ui/isl_dib. Module A
depends on module B when A's header or source includes B's header with a quoted include, resolved as
the compiler does: the including file's own folder first, then the include folders that the CMake
files name (target_include_directories).

Every cycle found is printed. The check fails (exit 1) when a cycle touches a folder that must stay
acyclic (--acyclic, "app" by default) and is not listed in the allow file, and when a cycle listed in
the allow file no longer exists, so the list cannot go stale. Cycles elsewhere (--report) are only
printed.

Allow file: one cycle a line, written as this check prints it ("a -> b -> a", starting at the
alphabetically first module); blank lines and lines starting with # are ignored.
"""

import argparse
import os
import re
import sys

SOURCE_EXTS = (".h", ".cpp")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
TARGET_INCLUDES_RE = re.compile(r"target_include_directories\s*\(([^)]*)\)", re.IGNORECASE)
CMAKE_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "SYSTEM", "BEFORE", "AFTER"}
SKIPPED_DIRS = {".git", "build"}


def rel(root, path):
    return os.path.relpath(path, root).replace(os.sep, "/")


def cmake_include_dirs(root):
    """The include folders named by the CMake files, in the order they are found."""
    dirs = []
    for folder, subdirs, files in os.walk(root):
        subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for match in TARGET_INCLUDES_RE.finditer(text):
            tokens = match.group(1).split()[1:]  # the first token names the target
            for token in tokens:
                if token in CMAKE_KEYWORDS:
                    continue
                token = token.replace("${CMAKE_SOURCE_DIR}", root).replace("${CMAKE_CURRENT_SOURCE_DIR}", folder)
                if "$" in token:
                    continue
                path = os.path.normpath(token if os.path.isabs(token) else os.path.join(folder, token))
                if os.path.isdir(path) and path not in dirs:
                    dirs.append(path)
    return dirs


def module_of(root, path):
    """app/tweaks/tweak_store.h -> app/tweaks/tweak_store; ui/include/x.h and ui/src/x.cpp -> ui/x."""
    parts = rel(root, os.path.splitext(path)[0]).split("/")
    if len(parts) >= 3 and parts[1] in ("include", "src"):
        del parts[1]
    return "/".join(parts)


def source_files(root, areas):
    files = []
    for area in areas:
        base = os.path.join(root, area)
        for folder, subdirs, names in os.walk(base):
            subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED_DIRS)
            files.extend(os.path.join(folder, n) for n in sorted(names) if n.endswith(SOURCE_EXTS))
    return files


def build_graph(root, areas):
    include_dirs = cmake_include_dirs(root)
    files = source_files(root, areas)
    known = {os.path.normpath(f) for f in files}
    graph = {}
    for path in files:
        module = module_of(root, path)
        edges = graph.setdefault(module, set())
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE_RE.findall(text):
            for folder in [os.path.dirname(path)] + include_dirs:
                target = os.path.normpath(os.path.join(folder, name))
                if os.path.isfile(target):
                    if target in known and target.endswith(".h"):
                        other = module_of(root, target)
                        if other != module:
                            edges.add(other)
                    break
    return graph


def elementary_cycles(graph):
    """Every simple cycle, each once, starting at its alphabetically first module."""
    cycles = []
    nodes = sorted(graph)
    for start in nodes:
        stack = [(start, [start])]
        while stack:
            node, path = stack.pop()
            for nxt in sorted(graph.get(node, ()), reverse=True):
                if nxt == start:
                    cycles.append(path + [start])
                elif nxt > start and nxt not in path:
                    stack.append((nxt, path + [nxt]))
    return sorted(cycles)


def cycle_text(cycle):
    return " -> ".join(cycle)


def read_allow(path):
    allowed = []
    if not path or not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                allowed.append(re.sub(r"\s*->\s*", " -> ", line))
    return allowed


def in_area(module, area):
    area = area.strip("/")
    return module == area or module.startswith(area + "/")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Finds include cycles between modules.")
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree (default: this tool's parent)")
    parser.add_argument("--acyclic", default="app",
                        help="comma-separated folders that must have no cycle (default: app)")
    parser.add_argument("--report", default="app,ui,core",
                        help="comma-separated folders whose cycles are printed (default: app,ui,core)")
    parser.add_argument("--allow", default=os.path.join(here, "include-cycles.allow"),
                        help="the file of cycles known and allowed for now")
    args = parser.parse_args(argv)

    root = os.path.abspath(args.root)
    acyclic = [a for a in args.acyclic.split(",") if a]
    areas = sorted(set(a for a in args.report.split(",") if a) | set(acyclic))
    areas = [a for a in areas if os.path.isdir(os.path.join(root, a))]

    cycles = [cycle_text(c) for c in elementary_cycles(build_graph(root, areas))]
    allowed = read_allow(args.allow)
    failed = False
    for text in cycles:
        modules = text.split(" -> ")
        strict = any(in_area(m, a) for m in modules for a in acyclic)
        if not strict:
            print("cycle (reported only): " + text)
        elif text in allowed:
            print("cycle (allowed for now): " + text)
        else:
            print("CYCLE: " + text)
            failed = True
    for text in allowed:
        if text not in cycles:
            print("STALE allow entry, the cycle no longer exists: " + text)
            failed = True
    if not cycles:
        print("no include cycles in " + ", ".join(areas))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
