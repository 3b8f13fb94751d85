#!/usr/bin/python3
"""Checks that the registry's libraries depend one way, as their CMakeLists.txt say.

  check_dependencies.py SOURCE_DIR [LIBRARY=ARCHIVE ...]

Every folder of registry/ is one library (zav4_folder_library in its CMakeLists.txt) that may use
the registry libraries it links, and those they link in turn. The check fails when
- the links between the registry libraries make a cycle;
- two folders hold a header of the same name (headers are included by bare name);
- a file includes a header of a registry library that its own library does not reach (by its
  bare name or by a path, between quotes or angle brackets);
- a built library (given as LIBRARY=ARCHIVE) refers to a symbol that only a registry library it
  does not reach defines, such as a member declared below and defined above.
"""
import os
import re
import subprocess
import sys

LIBRARY = re.compile(r"zav4_folder_library\(\s*(\S+)((?:\s+[^)\s]+)*)\s*\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)


def libraries(registry):
    """{library: (folder, [registry libraries it links])} for every folder of the registry."""
    found = {}
    for folder, _, files in os.walk(registry):
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as cmake:
            text = re.sub(r"#.*", "", cmake.read())
        for name, arguments in LIBRARY.findall(text):
            links = [a for a in arguments.split() if a.startswith("zav4_registry")]
            found[name] = (folder, links)
    return found


def reach(found):
    """{library: the registry libraries it may use}; fails on a cycle of links."""
    reached = {}

    def visit(name, path):
        if name in path:
            fail("the registry libraries link in a cycle: " + " -> ".join(path + [name]))
        if name not in reached:
            below = set()
            for link in found.get(name, ("", []))[1]:
                below |= {link} | visit(link, path + [name])
            reached[name] = below
        return reached[name]

    for name in found:
        visit(name, [])
    return reached


def headers(found):
    """{header name: library} for every header of the registry's folders."""
    owner = {}
    for name, (folder, _) in found.items():
        for file in os.listdir(folder):
            if file.endswith(".h"):
                if file in owner:
                    fail("%s is a header of both %s and %s" % (file, owner[file], name))
                owner[file] = name
    return owner


def check_includes(found, reached, owner, source_dir):
    for name, (folder, _) in found.items():
        for file in sorted(os.listdir(folder)):
            if not file.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, file), encoding="utf-8") as source:
                included = [quoted or angled for quoted, angled in INCLUDE.findall(source.read())]
            for header in included:
                # A header included by a path ("../acts/X.h") is still the header of its folder.
                other = owner.get(os.path.basename(header))
                if other and other != name and other not in reached[name]:
                    fail("%s includes %s of %s, which %s does not link" %
                         (os.path.relpath(os.path.join(folder, file), source_dir), header, other,
                          name))


def symbols(archive):
    """(the symbols the archive defines, the symbols it refers to without defining them)."""
    listing = subprocess.run(["nm", "-g", "--no-sort", archive], check=True,
                             capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "U":
            undefined.add(parts[1])
        elif len(parts) == 3 and parts[1] in "TDBR":
            defined.add(parts[2])
    return defined, undefined - defined


def check_symbols(archives, reached):
    table = {name: symbols(archive) for name, archive in archives.items()}
    definer = {}
    for name, (defined, _) in table.items():
        for symbol in defined:
            definer.setdefault(symbol, set()).add(name)
    for name, (_, undefined) in table.items():
        for symbol in sorted(undefined):
            where = definer.get(symbol, set())
            if where and not where & reached[name]:
                readable = subprocess.run(["c++filt", symbol], capture_output=True,
                                          text=True).stdout.strip() or symbol
                fail("%s refers to %s, defined only in %s, which it does not link" %
                     (name, readable, ", ".join(sorted(where))))


def fail(message):
    print("check_dependencies: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    source_dir = sys.argv[1]
    found = libraries(os.path.join(source_dir, "registry"))
    reached = reach(found)
    owner = headers(found)
    check_includes(found, reached, owner, source_dir)
    archives = dict(argument.split("=", 1) for argument in sys.argv[2:])
    check_symbols(archives, reached)
    print("%d registry libraries, %d headers, %d archives: one way" %
          (len(found), len(owner), len(archives)))


if __name__ == "__main__":
    main()
