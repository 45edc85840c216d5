#!/usr/bin/env python3
"""Fails when a target includes a header of a module it does not link.

The program's modules (pc/, calc/, plot/, testing/, ...) include each other's
headers by paths from the project root ("pc/output_file.h"), so the compiler
alone would let any target reach any header. This check reads the graph that
cmake/module_graph.cmake writes and follows every quoted #include of every
target's sources, headers included, to the file it names: that file's module
(its first folder) must be the target's own or that of a target it links,
directly or through the usage requirements of what it links.

    check_module_includes.py GRAPH SOURCE_DIR BINARY_DIR
    -> 0, or 1 with one line per include that no link declares:
       calc/tone.cc (boltcircle_calc): "support/fixed_text.h" is in support,
       which boltcircle_calc does not link
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".cc", ".h", ".cpp", ".hpp", ".inc")

# Modules whose headers are reached through an include folder of their own.
INCLUDE_FOLDERS = ("valio/include", "support/include")


def read_graph(path):
    modules, sources = {}, defaultdict(list)
    links, usage = defaultdict(set), defaultdict(set)
    with open(path, encoding="utf-8") as graph:
        for line in graph:
            kind, target, value = line.rstrip("\n").split(" ", 2)
            if kind == "target":
                modules[target] = value
            elif kind == "source":
                sources[target].append(value)
            elif kind == "link":
                links[target].add(value)
            elif kind == "usage":
                usage[target].add(value)
    return modules, sources, links, usage


def linked_closure(target, links, usage):
    """What `target` links directly, then what those pass on to it."""
    found, pending = set(), list(links[target])
    while pending:
        other = pending.pop()
        if other not in found:
            found.add(other)
            pending.extend(usage[other])
    return found


class Resolver:
    def __init__(self, source_dir, binary_dir):
        self.source_dir = os.path.realpath(source_dir)
        self.binary_dir = os.path.realpath(binary_dir)
        self.cache = {}

    def module_of(self, path):
        """The module of a file: its first folder in the source tree; files
        generated into a module's build folder are that module's."""
        # The build folder first: it may lie in the source tree.
        for root in (self.binary_dir, self.source_dir):
            relative = os.path.relpath(path, root)
            if not relative.startswith(".."):
                return relative.split(os.sep)[0]
        return None

    def resolve(self, including, name):
        """The file that `#include "name"` in `including` reaches, or None for
        one outside the project (a system header)."""
        key = (os.path.dirname(including), name)
        if key not in self.cache:
            candidates = [os.path.join(os.path.dirname(including), name),
                          os.path.join(self.source_dir, name)]
            candidates += [os.path.join(self.source_dir, folder, name)
                           for folder in INCLUDE_FOLDERS]
            candidates += [os.path.join(self.binary_dir, "valio", "include", name)]
            self.cache[key] = next(
                (os.path.realpath(c) for c in candidates if os.path.isfile(c)), None)
        return self.cache[key]


def includes_of(path, memo):
    if path not in memo:
        try:
            with open(path, encoding="utf-8", errors="replace") as file:
                memo[path] = INCLUDE.findall(file.read())
        except OSError:
            memo[path] = []
    return memo[path]


def check(graph_path, source_dir, binary_dir):
    modules, sources, links, usage = read_graph(graph_path)
    resolver = Resolver(source_dir, binary_dir)
    memo, problems = {}, set()
    for target, module in sorted(modules.items()):
        allowed = {module} | {modules[t] for t in linked_closure(target, links, usage)
                              if t in modules}
        seen = set()
        pending = [os.path.realpath(s) for s in sources[target]
                   if s.endswith(SOURCE_SUFFIXES)]
        while pending:
            path = pending.pop()
            if path in seen:
                continue
            seen.add(path)
            for name in includes_of(path, memo):
                reached = resolver.resolve(path, name)
                if reached is None:
                    continue
                reached_module = resolver.module_of(reached)
                if reached_module is not None and reached_module not in allowed:
                    shown = os.path.relpath(path, resolver.source_dir)
                    problems.add(f'{shown} ({target}): "{name}" is in {reached_module}, '
                                 f"which {target} does not link")
                pending.append(reached)
    return sorted(problems)


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        print("usage: check_module_includes.py GRAPH SOURCE_DIR BINARY_DIR", file=sys.stderr)
        return 2
    problems = check(*argv[1:])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) of a module that is not linked")
        return 1
    print("every module's includes are declared by its links")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
