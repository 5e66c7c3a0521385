#!/usr/bin/env python3
"""One check of the module graph, shown on a scratch copy of a small fixture project.

    check_graph.py CASE ROOT

The copy has one rule broken (or none, for "sound"); the case passes when the configure,
the build or the include check refuses it with a message naming the file and line (or, for
"sound", when all three accept it).
"""
import os
import shutil
import subprocess
import sys
import tempfile

HIGH = "lib/high/high.cpp"
# case: (file to change, text in place of "// INCLUDE" or a whole new text, who refuses, message)
CASES = {
    "sound": (None, None, None, None),
    "unlinked_module": (HIGH, '#include "lib/side/side.h"', "build",
                        "lib/high/high.cpp:4"),
    "nested_module": (HIGH, '#include "lib/low/inner/inner.h"', "build",
                      "lib/high/high.cpp:4"),
    "relative_include": (HIGH, '#include "../side/side.h"', "check",
                         'lib/high/high.cpp:4: "../side/side.h" is spelled relative'),
    "outside_library": (HIGH, "#include <AL/al.h>", "check",
                        "lib/high/high.cpp:4: <AL/al.h> is openal's"),
    "class_from_above": ("lib/low/low.h", "#pragma once\nclass High;\nint low();\n", "check",
                         "lib/low/low.h:2: High is module high's, which module low does not link"),
    "cycle": ("lib/low/CMakeLists.txt", "zepholt_module(low LINKS high)\n", "configure",
              "The modules link in a circle: "),
}


def run(args, cwd):
    p = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       text=True)
    return p.returncode, p.stdout


def main(case, root):
    path, text, refuser, message = CASES[case]
    with tempfile.TemporaryDirectory(prefix="zepholt_graph_") as scratch:
        src = os.path.join(scratch, "src")
        shutil.copytree(os.path.join(root, "tests/modules/fixture"), src)
        if path:
            full = os.path.join(src, path)
            old = open(full).read()
            new = old.replace("// INCLUDE", text) if "// INCLUDE" in old else text
            open(full, "w").write(new)
        build = os.path.join(scratch, "build")
        steps = [
            ("configure", ["cmake", "-S", src, "-B", build, "-G", "Ninja",
                           f"-DZEPHOLT_ROOT={root}"]),
            ("build", ["cmake", "--build", build]),
            ("check", [sys.executable, os.path.join(root, "scripts/check_modules"),
                       os.path.join(build, "module_graph.json")]),
        ]
        for name, args in steps:
            code, out = run(args, scratch)
            if code != 0:
                if name != refuser:
                    sys.exit(f"{case}: the {name} step refused it, expected "
                             f"{refuser or 'nobody'}:\n{out}")
                if message not in out:
                    sys.exit(f"{case}: the {name} step refused it without naming "
                             f"'{message}':\n{out}")
                print(f"{case}: refused by the {name} step as expected")
                return
        if refuser:
            sys.exit(f"{case}: nothing refused it (expected the {refuser} step)")
        print(f"{case}: configured, built and checked")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
