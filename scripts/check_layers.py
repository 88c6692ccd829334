#!/usr/bin/env python3
"""Keeps the layers of docs/ARCHITECTURE.md honest.

Scans src/**/*.h and src/**/*.cpp for `#include "<layer>/..."` and fails on:
  - any include of a higher layer: a layer uses only the layers below it;
  - an include of kit/platform from anywhere but kit/platform itself and the program's entry
    point (src/main.cpp);
  - an SDL, OpenGL, OpenAL or X11 header included outside src/kit/platform;
  - a source file outside the layers' folders (src/main.cpp aside), whose layer no one could tell.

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
# SDL (SDL.h, SDL2/..., SDL_opengl.h), OpenGL (GL/, GLES*/, EGL/, KHR/), OpenAL (AL/, al.h, alc.h),
# X11 (X11/).
SYSTEM_RE = re.compile(r"^(SDL2?/|SDL[._]|GL/|GLES\d*/|EGL/|KHR/|AL/|al\.h$|alc\.h$|efx\.h$|X11/)")


def layer_of(rel):
    """Layer of a path relative to src/ (or of an include); None when not in a layer."""
    if rel.startswith(PLATFORM + "/"):
        return PLATFORM
    top = rel.split("/", 1)[0]
    return top if top in RANK and "/" in rel else None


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
    """Returns the faults of the tree at root, one line each."""
    src = os.path.join(root, "src")
    # A wrong --root would find nothing to check and pass.
    if not any(name.endswith((".h", ".cpp")) for _, _, names in os.walk(src) for name in names):
        return [f"{src}: no source files to check"]
    errors = []
    for rel, n, kind, inc in scan(src):
        where = f"src/{rel}:{n}"
        own = layer_of(rel)
        if own is None and rel != PROGRAM:
            errors.append(f"{where}: src/{rel} lies in no layer's folder ({', '.join(LAYERS)})")
            continue
        if SYSTEM_RE.match(inc):
            if own != PLATFORM:
                errors.append(f"{where}: includes {inc}; "
                              "only src/kit/platform may use SDL, GL, AL or X11")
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
        if rel == PROGRAM:
            continue
        own_rank = RANK["kit"] if own == PLATFORM else RANK[own]
        if RANK[target] > own_rank:
            errors.append(f'{where}: upward include "{inc}" ({own} -> {target})')
    return errors


def self_test():
    """Runs the check on a small made-up tree and confirms each fault is caught."""
    files = {
        "src/engine/Main.cpp": '#include "settings/Settings.h"\n#include "kit/Stage.h"\n',
        "src/text/Font.h": '#include "kit/Display.h"\n#include "engine/OakLog.h"\n',
        "src/sim/Field.h": '#include "stage/Enemy.h"\n#include "game/GameUi.h"\n',
        "src/ui/Fonts.h": "#include <SDL2/SDL.h>\n",
        "src/kit/platform/Window.cpp": "#include <SDL.h>\n#include <GL/gl.h>\n"
                                       '#include <X11/Xlib.h>\n#include "kit/Stage.h"\n',
        "src/engine/Screen.cpp": "#include <X11/Xlib.h>\n",
        "src/kit/Audio.cpp": '#include <AL/al.h>\n#include "kit/platform/App.h"\n',
        "src/main.cpp": '#include "kit/platform/App.h"\n#include "frontend/Intro.h"\n',
        "src/audio/Mixer.cpp": '#include "kit/Audio.h"\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(tmp, rel)), exist_ok=True)
            with open(os.path.join(tmp, rel), "w", encoding="utf-8") as f:
                f.write(text)
        errors = check(tmp)
    expect = [
        "src/text/Font.h:2: upward include",          # text -> engine
        "src/sim/Field.h:2: upward include",          # sim -> game
        "src/ui/Fonts.h:1: includes SDL2/SDL.h",      # SDL outside the platform
        "src/kit/Audio.cpp:1: includes AL/al.h",
        "src/engine/Screen.cpp:1: includes X11/Xlib.h",  # X11 outside the platform
        'src/kit/Audio.cpp:2: includes "kit/platform/App.h"',
        "src/audio/Mixer.cpp:1: src/audio/Mixer.cpp lies in no layer",
    ]
    problems = [f"missed: {e}" for e in expect if not any(x.startswith(e) for x in errors)]
    problems += [f"extra: {x}" for x in errors if not any(x.startswith(e) for e in expect)]
    with tempfile.TemporaryDirectory() as empty:
        if not check(empty):
            problems.append("missed: a tree without sources passed")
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
    errors = check(args.root)
    for x in errors:
        print(x)
    if errors:
        print(f"{len(errors)} layer fault(s). Move the code down or invert the call "
              "(a hook set from above, or a value handed down by the caller).")
        return 1
    print("layers: every include goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
