#!/usr/bin/env python3
"""Keeps the layers of docs/ARCHITECTURE.md honest.

Scans src/**/*.h and src/**/*.cpp for `#include "<layer>/..."` and fails on:
  - an include of a higher layer that the table under "## Upward includes" in
    docs/ARCHITECTURE.md does not list (file, included header, reason);
  - an include of kit/platform from anywhere but kit/platform itself and the program's entry
    point (src/main.cpp);
  - an SDL, OpenGL or OpenAL header included outside src/kit/platform.
Listed includes that no longer exist are reported but do not fail the check.

Usage: check_layers.py [--root REPO] [--self-test]
"""
import argparse
import os
import re
import sys
import tempfile

# Bottom to top. kit/platform sits beside the kit: it may use the kit, and only it and the
# program's entry point may include it.
LAYERS = ["kit", "text", "settings", "engine", "stage", "sim", "game", "ui", "frontend"]
RANK = {name: i for i, name in enumerate(LAYERS)}
PLATFORM = "kit/platform"
PROGRAM = "main.cpp"  # src/main.cpp, above every layer

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# SDL (SDL.h, SDL2/..., SDL_opengl.h), OpenGL (GL/, GLES*/, EGL/, KHR/), OpenAL (AL/, al.h, alc.h).
SYSTEM_RE = re.compile(r"^(SDL2?/|SDL[._]|GL/|GLES\d*/|EGL/|KHR/|AL/|al\.h$|alc\.h$|efx\.h$)")
SECTION = "## Upward includes"
ROW_RE = re.compile(r"^\|\s*`([^`]+)`\s*\|\s*`([^`]+)`\s*\|(.*)\|\s*$")


def layer_of(rel):
    """Layer of a path relative to src/ (or of an include); None when not in a layer."""
    if rel.startswith(PLATFORM + "/"):
        return PLATFORM
    top = rel.split("/", 1)[0]
    return top if top in RANK and "/" in rel else None


def read_allowed(doc_path):
    """(file, header) -> reason, from the table under SECTION; plus problems with the table."""
    allowed, problems = {}, []
    try:
        with open(doc_path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        return allowed, [f"{doc_path}: cannot read ({e.strerror})"]
    inside = found = False
    for n, line in enumerate(lines, 1):
        if line.startswith("## "):
            inside = line.strip() == SECTION
            found = found or inside
            continue
        if not inside:
            continue
        m = ROW_RE.match(line)
        if not m:
            continue
        src, inc, reason = m.group(1).strip(), m.group(2).strip(), m.group(3).strip()
        if not reason:
            problems.append(f"{doc_path}:{n}: `{src}` -> `{inc}` is listed without a reason")
        allowed[(src, inc)] = reason
    if not found:
        problems.append(f'{doc_path}: no "{SECTION}" section')
    return allowed, problems


def scan(src_root):
    """Yields (rel file, line number, kind, include) for every include in src/."""
    for dirpath, dirnames, filenames in os.walk(src_root):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src_root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE_RE.match(line)
                    if m:
                        yield rel, n, m.group(1), m.group(2).strip()


def check(root):
    """Returns (errors, notes) for the tree at root."""
    src_root = os.path.join(root, "src")
    doc = os.path.join(root, "docs", "ARCHITECTURE.md")
    allowed, errors = read_allowed(doc)
    seen = set()
    for rel, n, kind, inc in scan(src_root):
        where = f"src/{rel}:{n}"
        own = layer_of(rel)
        if SYSTEM_RE.match(inc):
            if own != PLATFORM:
                errors.append(f"{where}: includes {inc}; only src/kit/platform may use SDL, GL or AL")
            continue
        if kind != '"':
            continue
        target = layer_of(inc)
        if target is None:
            continue
        if target == PLATFORM:
            if own != PLATFORM and rel != PROGRAM:
                errors.append(f'{where}: includes "{inc}"; only the platform itself and '
                              f"src/main.cpp may include kit/platform")
            continue
        if rel == PROGRAM or own is None:
            continue
        own_rank = RANK["kit"] if own == PLATFORM else RANK[own]
        if RANK[target] <= own_rank:
            continue
        if (rel, inc) in allowed:
            seen.add((rel, inc))
            continue
        errors.append(f'{where}: upward include "{inc}" ({own} -> {target}) is not listed under '
                      f'"{SECTION}" in docs/ARCHITECTURE.md')
    notes = [f"note: `{s}` -> `{i}` is listed in docs/ARCHITECTURE.md but no longer included"
             for (s, i) in sorted(set(allowed) - seen)]
    return errors, notes


def self_test():
    """Runs the check on a small made-up tree and confirms each fault is caught."""
    doc = ("# Architecture\n\n## Upward includes\n\n| File | Includes | Why |\n|---|---|---|\n"
           "| `engine/Main.cpp` | `ui/Fonts.h` | start-up builds the fonts |\n"
           "| `engine/Gone.cpp` | `ui/Fonts.h` | an include removed since |\n\n## Next\n"
           "| `engine/Late.cpp` | `ui/Fonts.h` | outside the section, so not allowed |\n")
    files = {
        "src/engine/Main.cpp": '#include "ui/Fonts.h"\n#include "kit/Stage.h"\n',
        "src/engine/Late.cpp": '#include "ui/Fonts.h"\n',
        "src/sim/Field.h": '#include "stage/Enemy.h"\n#include "game/GameUi.h"\n',
        "src/ui/Fonts.h": "#include <SDL2/SDL.h>\n",
        "src/kit/platform/Window.cpp": '#include <SDL.h>\n#include <GL/gl.h>\n#include "kit/Stage.h"\n',
        "src/kit/Audio.cpp": '#include <AL/al.h>\n#include "kit/platform/App.h"\n',
        "src/main.cpp": '#include "kit/platform/App.h"\n#include "frontend/Intro.h"\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        with_doc = dict(files, **{"docs/ARCHITECTURE.md": doc})
        for rel, text in with_doc.items():
            os.makedirs(os.path.dirname(os.path.join(tmp, rel)), exist_ok=True)
            with open(os.path.join(tmp, rel), "w", encoding="utf-8") as f:
                f.write(text)
        errors, notes = check(tmp)
    expect = [
        "src/engine/Late.cpp:1: upward include",      # listed only outside the section
        "src/sim/Field.h:2: upward include",          # sim -> game
        "src/ui/Fonts.h:1: includes SDL2/SDL.h",      # SDL outside the platform
        "src/kit/Audio.cpp:1: includes AL/al.h",
        'src/kit/Audio.cpp:2: includes "kit/platform/App.h"',
    ]
    problems = [f"missed: {e}" for e in expect if not any(x.startswith(e) for x in errors)]
    problems += [f"extra: {x}" for x in errors if not any(x.startswith(e) for e in expect)]
    if not any("engine/Gone.cpp" in x for x in notes):
        problems.append("missed the stale entry engine/Gone.cpp")
    for p in problems:
        print(p)
    print("self-test " + ("failed" if problems else "passed"))
    return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    errors, notes = check(args.root)
    for x in notes:
        print(x)
    for x in errors:
        print(x)
    if errors:
        print(f"{len(errors)} layer fault(s). Move the code down, invert the call, or list the "
              f'include with its reason under "{SECTION}" in docs/ARCHITECTURE.md.')
        return 1
    print("layers: every include goes down or is listed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
