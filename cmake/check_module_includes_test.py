#!/usr/bin/env python3
"""The include check on small trees of its own: which includes each graph
declares, and which it does not."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_module_includes  # noqa: E402

# Three modules: app/main.cc includes lib/lib.h, which includes base/base.h.
FILES = {
    "app/main.cc": '#include "lib/lib.h"\n#include <vector>\n',
    "lib/lib.h": '#include "base/base.h"\n',
    "lib/lib.cc": '#include "lib/lib.h"\n#include "own.h"\n',
    "lib/own.h": "",
    "base/base.h": "",
}


class CheckModuleIncludes(unittest.TestCase):
    def run_check(self, graph_lines):
        with tempfile.TemporaryDirectory() as root:
            for name, text in FILES.items():
                os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as file:
                    file.write(text)
            graph = os.path.join(root, "graph.txt")
            with open(graph, "w", encoding="utf-8") as file:
                for line in graph_lines:
                    file.write(line.replace("ROOT", root) + "\n")
            build = os.path.join(root, "build")
            os.makedirs(build)
            return check_module_includes.check(graph, root, build)

    def test_cases(self):
        targets = ["target app app", "source app ROOT/app/main.cc",
                   "target lib lib", "source lib ROOT/lib/lib.cc",
                   "target base base"]
        cases = [
            ("every link declared",
             ["link app lib", "link lib base", "usage lib base"], []),
            ("the header's own include reached through a usage requirement",
             ["link app lib", "usage lib base", "link lib base"], []),
            ("base only linked privately by lib: app reaches it through lib.h",
             ["link app lib", "link lib base"],
             ['lib/lib.h (app): "base/base.h" is in base, which app does not link']),
            ("app links nothing",
             ["link lib base", "usage lib base"],
             ['app/main.cc (app): "lib/lib.h" is in lib, which app does not link',
              'lib/lib.h (app): "base/base.h" is in base, which app does not link']),
            ("lib does not link base",
             ["link app lib"],
             ['lib/lib.h (app): "base/base.h" is in base, which app does not link',
              'lib/lib.h (lib): "base/base.h" is in base, which lib does not link']),
        ]
        for name, links, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.run_check(targets + links), expected)


if __name__ == "__main__":
    unittest.main()
