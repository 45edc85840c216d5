#!/usr/bin/python3
"""Shows that the lint covers every module: .ci/lint's patterns, made from
the build's module graph, take in every source of every module's targets and
every header in a module's folder, and leave out the build tree's generated
headers and the system's; a module added to the graph is taken in with it.

    lint_scope_test.py SOURCE_DIR BUILD_DIR
"""

import pathlib
import re
import subprocess
import sys
import tempfile


def scope(source_dir, graph):
    lines = subprocess.run(
        ["bash", str(source_dir / ".ci" / "lint"), "--scope", str(graph)],
        check=True, capture_output=True, text=True).stdout.splitlines()
    patterns = dict(line.split(" ", 1) for line in lines)
    return re.compile(patterns["sources"]), re.compile(patterns["headers"])


def main():
    source_dir, build_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    graph = build_dir / "module_graph.txt"
    sources, headers = scope(source_dir, graph)
    faults = []
    modules = set()
    for line in graph.read_text().splitlines():
        kind, target, value = line.split(" ", 2)
        if kind == "target":
            modules.add(value)
        elif kind == "source" and value.endswith(".cc") and not sources.search(value):
            faults.append(f"{target}'s source {value} is not linted")
    for module in sorted(modules):
        for header in (source_dir / module).rglob("*.h"):
            if not headers.search(str(header)):
                faults.append(f"the header {header} is not linted")
    for outside in [build_dir / "valio" / "include" / "valio" / "valio_export.h",
                    pathlib.Path("/usr/include/gtest/gtest.h")]:
        if headers.search(str(outside)) or sources.search(str(outside)):
            faults.append(f"{outside} is linted")

    # A module of a folder that the graph did not have is linted once a target
    # of it is in the graph.
    with tempfile.TemporaryDirectory() as scratch:
        grown = pathlib.Path(scratch) / "module_graph.txt"
        grown.write_text(graph.read_text() + "target boltcircle_drill_lib drill\n")
        sources, headers = scope(source_dir, grown)
        for path in [source_dir / "drill" / "drill.cc", source_dir / "drill" / "drill.h"]:
            if not (sources.search(str(path)) and
                    (headers.search(str(path)) or path.suffix == ".cc")):
                faults.append(f"a new module's {path.name} is not linted")

    for fault in faults:
        print(fault)
    print(f"{len(modules)} modules linted" if not faults else f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
