#!/usr/bin/env python3
"""Writes the tutorial's recorded run, assets/tutorial/replay.rep, from a readable script of timed
inputs (tutorial_inputs.txt beside this file).

The times in the input script hang on the tutorial's own messages: "m3+20" is 20 ticks after the
third message of assets/tutorial/sequence.json shows. The generator works out when each message
shows and how long the script runs by stepping through the sequence the way the level does, so the
recording stays in step when the tutorial's timing changes.

Checks before writing:
- every message that teaches an input is answered with that input before the next message shows;
- the recording covers every tick of the script, and no more.

Output: five lines joined by "\\n" (label, character, difficulty, stage, input), the input three
characters a tick. Deterministic: the same inputs write the same bytes. Run from anywhere:
    python3 tools/replaygen/replaygen.py [--check] [--timeline]
--check compares with the file on disk instead of writing it; --timeline prints when each
message shows and each enemy appears.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SEQUENCE = os.path.join(ROOT, "assets", "tutorial", "sequence.json")
INPUTS = os.path.join(HERE, "tutorial_inputs.txt")
OUTPUT = os.path.join(ROOT, "assets", "tutorial", "replay.rep")

# The input bits of one tick.
BITS = {
    "up": 1, "right": 2, "down": 4, "left": 8, "focus": 16, "magnet": 32, "shoot": 64,
    "special_defense": 128, "special_attack": 256,
}
MOVES = 1 | 2 | 4 | 8

# What a message asks the player to do, found by a phrase of its text, and the inputs that answer
# it (any one of them).
TEACHES = [
    ("arrow keys", MOVES),
    ("to shoot", BITS["shoot"]),
    ("to focus", BITS["focus"]),
    ("Stay focused", BITS["focus"]),
    ("for the magnet", BITS["magnet"]),
    ("special attack", BITS["special_attack"]),
    ("special defense", BITS["special_defense"]),
]

HEADER = ["Tutorial", "1", "null", "stage0"]


class ScriptError(Exception):
    pass


def timeline(sequence):
    """When each message shows and each enemy appears, as logic-tick indices, and how many ticks
    the script runs. A step runs in the tick in which the ticks counted since the step before it
    reach its delay; the counter starts at 0 and is advanced before the steps are tried, and the
    level ends in the tick of its last step."""
    steps = []
    for n in sequence["nodes"]:
        kind = n.get("type")
        if kind == "delay":
            steps.append(("delay", int(n.get("delayTicks", 0)), None))
        elif kind == "tutorial":
            steps.append(("message", 0, n.get("message", "")))
        elif kind == "enemy_spawn":
            gap = n.get("delayTicks", 0)
            for i in range(int(n.get("repeatSpawn", 0))):
                x = int(n.get("spawnX", 0) + n.get("repeatOffsetX", 0) * i)
                steps.append(("enemy", 0, "%s at x %d" % (n.get("enemy"), x)))
                if gap and gap > 0:
                    steps.append(("delay", int(gap), None))
        else:
            steps.append((kind, 0, None))
    if not steps:
        raise ScriptError("the tutorial script has no steps")
    tick, events = -1, []
    for kind, delay, what in steps:
        tick = max(tick + delay, 0)
        if kind in ("message", "enemy"):
            events.append((tick, kind, what))
    return events, tick + 1


def parse_inputs(text, messages, length):
    """Turns the input script into one bit set per tick."""
    ticks = [0] * length
    end = 0  # where the last line's input ended, for "then"
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = "line %d: " % number
        m = re.fullmatch(r"(then|m\d+(?:[+-]\d+)?|t\d+)\s+(hold|press|wait)\s*([\w,]*)"
                         r"(?:\s+for\s+(\d+))?", line)
        if not m:
            raise ScriptError(where + "cannot read " + repr(line))
        when, verb, names, count = m.groups()
        if when == "then":
            start = end
        elif when[0] == "t":
            start = int(when[1:])
        else:
            mm = re.fullmatch(r"m(\d+)([+-]\d+)?", when)
            k = int(mm.group(1))
            if not 1 <= k <= len(messages):
                raise ScriptError(where + "there is no message %d" % k)
            start = messages[k - 1][0] + int(mm.group(2) or 0)
        if verb == "wait":
            if names or not count:
                raise ScriptError(where + "wait takes only a length: wait for N")
            bits, n = 0, int(count)
        else:
            bits = 0
            for name in names.split(","):
                if name not in BITS:
                    raise ScriptError(where + "unknown input " + repr(name))
                bits |= BITS[name]
            if verb == "press":
                if count:
                    raise ScriptError(where + "a press lasts one tick")
                n = 1
            else:
                if not count:
                    raise ScriptError(where + "hold needs a length: for N")
                n = int(count)
        if start < 0 or start + n > length:
            raise ScriptError(where + "ticks %d to %d lie outside the %d ticks of the script"
                              % (start, start + n - 1, length))
        for t in range(start, start + n):
            ticks[t] |= bits
        end = start + n
    # Record what takes effect, as the game does: the magnet holds the ship, so its ticks carry
    # no movement, focus or shot.
    for t, v in enumerate(ticks):
        if v & BITS["magnet"]:
            ticks[t] = v & ~(MOVES | BITS["focus"] | BITS["shoot"])
    return ticks


def check_teaching(messages, ticks):
    """Each teaching message must be answered between its showing and the next message."""
    problems = []
    for i, (shown, _, text) in enumerate(messages):
        until = messages[i + 1][0] if i + 1 < len(messages) else len(ticks)
        for phrase, bits in TEACHES:
            if phrase in text and not any(v & bits for v in ticks[shown + 1:until + 1]):
                problems.append("message %d (%r) is not answered with its input"
                                % (i + 1, text.split("\n")[0]))
    return problems


def build():
    with open(SEQUENCE, encoding="utf-8") as f:
        sequence = json.load(f)
    events, length = timeline(sequence)
    messages = [e for e in events if e[1] == "message"]
    with open(INPUTS, encoding="utf-8") as f:
        ticks = parse_inputs(f.read(), messages, length)
    data = "".join("%3d" % v for v in ticks)
    return "\n".join(HEADER + [data]), events, length, check_teaching(messages, ticks)


def main():
    args = sys.argv[1:]
    try:
        text, events, length, problems = build()
    except (ScriptError, OSError, ValueError) as e:
        print("replaygen: %s" % e, file=sys.stderr)
        return 2
    if "--timeline" in args:
        n = 0
        for tick, kind, what in events:
            if kind == "message":
                n += 1
                print("%5d  m%-2d %s" % (tick, n, (what.split("\n")[0] or "(box hidden)")))
            else:
                print("%5d       %s" % (tick, what))
        print("%5d  end (%d ticks)" % (length - 1, length))
    if problems:
        print("replaygen: " + "; ".join(problems), file=sys.stderr)
        return 2
    if "--check" in args:
        try:
            with open(OUTPUT, encoding="utf-8", newline="") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print("out of date: tutorial/replay.rep")
            return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
