#!/usr/bin/env python3
"""Writes the game's stage scripts: five stages in three difficulties, the tutorial and the
victory sequence, under assets/common, assets/easy|normal|hard, assets/tutorial and
assets/victory.

The stages are designed on paper from the 560 x 700 play field. Easy, Normal and Hard share the
enemy waves and bosses (the common sequence) and differ only in their attacks (bullet speed and
aiming) and patterns (bullet density). Every stage defines every kind it names itself.

Deterministic: the same script writes the same bytes. Run from anywhere:
    python3 tools/stagegen/stagegen.py [--check]
--check compares with the files on disk instead of writing them.
"""

import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

FIELD_W, FIELD_H = 560, 700
STAGES = [1, 2, 3, 4, 5]
DIFFICULTIES = ["easy", "normal", "hard"]

# How the difficulties differ: bullet speed, how many bullets (counts and firing rate) and how
# much of the fire is aimed at the player; `lift` raises (or lowers) each stage's fire on top, in
# steps of one stage's worth of Easy's climb. Tuned by playing (tools/playtest, both profiles):
# Easy's lift eases off again from stage 4 on, whose waves bring more and heavier enemies of
# themselves, so a slower player needs at most one Continue a stage; Normal's first three stages
# sit below its base (a new player's first steps, where a slower player must get through) and it
# climbs steeply from stage 4; Hard starts well above Normal and eases off from stage 4 on.
# `stream` spaces the shots of the drone streams that run down the field's sides in the opening
# and the gunners' section (flown again after every Continue): a slower player lines up under
# them. `boss` spaces a stage's boss fire (every phase alike, so the phases keep their order).
DIFF = {
    "easy": {"speed": 0.7, "count": 0.6, "rate": 0.6, "aim": 0, "lift": [0, 0.5, 1, 0.5, 0],
             "stream": 2.0, "boss": {}},
    "normal": {"speed": 1.05, "count": 1.05, "rate": 1.05, "aim": 1,
               "lift": [-2.5, -2.6, -1.0, 1.6, 2.0], "stream": 1.8, "boss": {}},
    "hard": {"speed": 1.4, "count": 1.55, "rate": 1.65, "aim": 2,
             "lift": [1.2, 0.8, 0.8, -1.1, -1.4], "stream": 1.0, "boss": {5: 1.2}},
}

TITLES = {
    1: ("Neon District", "Where the signs never sleep"),
    2: ("Industrial Complex", "Smoke, steel and sparks"),
    3: ("Roof Gardens", "Green above the glare"),
    4: ("Residential District", "Quiet streets, loud skies"),
    5: ("Downtown", "The heart of the storm"),
}

# Trail colours of the five bullet frames, per stage.
BULLET_COLOURS = {
    1: {"shot_circle": "pink", "shot_spiral": "teal", "side_circle": "pink",
        "delayed_circle": "teal", "big_circle": "purple"},
    2: {"shot_circle": "yellow", "shot_spiral": "blood", "side_circle": "yellow",
        "delayed_circle": "blood", "big_circle": "yellow"},
    3: {"shot_circle": "teal", "shot_spiral": "yellow", "side_circle": "teal",
        "delayed_circle": "yellow", "big_circle": "teal"},
    4: {"shot_circle": "blue", "shot_spiral": "purple", "side_circle": "blue",
        "delayed_circle": "purple", "big_circle": "blue"},
    5: {"shot_circle": "purple", "shot_spiral": "pink", "side_circle": "yellow",
        "delayed_circle": "blue", "big_circle": "pink"},
}
BULLET_RADIUS = {"shot_circle": 7, "shot_spiral": 6, "side_circle": 6, "delayed_circle": 7,
                 "big_circle": 13}


def stage_speed(s, diff):
    return 1.0 + 0.07 * DIFF[diff]["lift"][s - 1]


def stage_density(s, diff):
    return 1.0 + 0.08 * DIFF[diff]["lift"][s - 1]


def stage_count(s, diff):
    return 1.0 + 0.05 * DIFF[diff]["lift"][s - 1]


# ---------------------------------------------------------------------------------------------
# Attacks: a bullet's flight. Built per difficulty and stage.


def node(delay, vel, acc=0.0, angle=0.0, aimed=False, rotate=False, limits=None, reset=False):
    n = {"delayTicks": delay, "vel": round(vel, 3), "acc": round(acc, 4), "aimed": aimed,
         "angle": round(angle, 2), "rotate": rotate}
    if limits is not None:
        n["hasLimits"] = True
        n["calcMinVel"] = round(limits[0], 3)
        n["calcMaxVel"] = round(limits[1], 3)
    if reset:
        n["resetAngle"] = True
    return n


def attacks_for(diff, s):
    d = DIFF[diff]
    sp = d["speed"] * stage_speed(s, diff)
    aim = d["aim"]
    a = {}

    def add(name, bullet, nodes, repeat=False):
        a[name] = {"name": name, "bullet": bullet, "repeat": repeat, "nodes": nodes}

    # Single aimed shots (Easy aims too, only slower).
    add("aimed", "shot_circle", [node(900, 3.0 * sp, aimed=True)])
    add("aimed_big", "big_circle", [node(900, 2.1 * sp, aimed=True)])
    # Straight down the screen.
    add("down", "shot_circle", [node(900, 2.7 * sp, angle=90)])
    add("down_big", "big_circle", [node(900, 1.9 * sp, angle=90)])
    # Fans: the pattern spreads the copies and turns the fan to centre it. Easy fans fall
    # straight down, Normal and Hard fans centre on the player.
    if aim == 0:
        add("fan", "side_circle", [node(900, 2.6 * sp, angle=90)])
    else:
        add("fan", "side_circle", [node(900, 2.6 * sp, aimed=True)])
    # Rings and spirals: all directions. Hard turns its rings towards the player.
    add("ring", "shot_spiral", [node(900, 2.3 * sp, aimed=(aim == 2), rotate=True)])
    add("ring_slow", "big_circle", [node(900, 1.6 * sp, aimed=(aim == 2))])
    add("spiral", "shot_spiral", [node(900, 2.5 * sp, rotate=True)])
    add("spiral_fast", "shot_spiral", [node(900, 3.1 * sp, rotate=True)])
    # Starts slow and speeds up along its line.
    add("accel", "shot_circle",
        [node(900, 0.9 * sp, acc=0.045 * sp, aimed=(aim >= 1), angle=(0 if aim >= 1 else 90),
              limits=(0.9 * sp, 4.6 * sp))])
    # Flies out, stops, then sets off again: at the player on Normal and Hard, down on Easy.
    second = (node(900, 0.4, acc=0.05 * sp, aimed=True, reset=True, limits=(0.4, 3.6 * sp))
              if aim >= 1 else
              node(900, 0.4, acc=0.04 * sp, angle=90, reset=True, limits=(0.4, 2.6 * sp)))
    add("bloom", "delayed_circle",
        [node(45, 3.4 * sp, acc=-0.075 * sp, limits=(0.0, 3.4 * sp)), node(30, 0.0), second])
    # Curves: flies out, then bends 30 degrees clockwise.
    add("bend", "side_circle", [node(40, 2.8 * sp), node(900, 2.8 * sp, angle=30)])
    add("bend_back", "side_circle", [node(40, 2.8 * sp), node(900, 2.8 * sp, angle=-30)])
    # Thrown up, stopping at the top of the throw, then falling straight down.
    add("sparks", "side_circle",
        [node(35, 3.6 * sp, acc=-0.1 * sp, angle=-90, limits=(0.0, 3.6 * sp)),
         node(900, 0.5, acc=0.05 * sp, angle=90, reset=True, limits=(0.5, 3.0 * sp))])
    return a


def turned(attacks, name):
    """The attack "base@angle": the base attack with every step not set to reset its angle
    turned by angle degrees (a pattern's copies only add angle offsets, never a fixed turn)."""
    if name in attacks or "@" not in name:
        return attacks[name]
    base, shift = name.split("@")
    a = json.loads(json.dumps(attacks[base]))
    a["name"] = name
    for n in a["nodes"]:
        if not n.get("resetAngle"):
            n["angle"] = round(n["angle"] + float(shift), 2)
    return a


def turn(base, degrees):
    degrees = round(degrees, 2)
    if degrees == 0:
        return base
    text = ("%d" % degrees) if degrees == int(degrees) else ("%g" % degrees)
    return "%s@%s" % (base, text)


# ---------------------------------------------------------------------------------------------
# Patterns: an enemy's firing. Same names in every difficulty; density differs.


def pnode(attack, delay, repeat=1, offset=0.0, symmetry=False, sym_repeat=1, sym_angle=1):
    n = {"attack": attack, "delayTicks": delay, "repeat": repeat}
    if offset:
        n["repeatAngleOffset"] = round(offset, 3)
    if symmetry:
        n["symmetry"] = True
        n["symmetryRepeatAngle"] = str(sym_repeat)
        n["symmetryAngle"] = str(sym_angle)
    return n


class PatternBook:
    def __init__(self, diff, s):
        self.d = DIFF[diff]
        self.s = s
        self.diff = diff
        self.patterns = {}
        self.spacing = 1.0  # stretches every firing interval (the boss's `boss` spacing)

    def count(self, n, minimum=1):
        return max(minimum, int(round(n * self.d["count"] * stage_count(self.s, self.diff))))

    def every(self, ticks, minimum=8):
        rate = self.d["rate"] * stage_density(self.s, self.diff)
        return max(minimum, int(round(ticks * self.spacing / rate)))

    def add(self, name, nodes, offset_y=0):
        p = {"name": name, "repeat": True, "nodes": nodes}
        if offset_y:
            p["offsetY"] = offset_y
        self.patterns[name] = p

    # Shapes -----------------------------------------------------------------------------
    def single(self, name, attack, every):
        self.add(name, [pnode(attack, self.every(every))])

    def burst(self, name, attack, shots, gap, every):
        n = self.count(shots)
        nodes = [pnode("wait", self.every(every))]
        nodes.append(pnode(attack, 0))
        if n > 1:
            nodes.append(pnode(attack, gap, repeat=n - 1))
        self.add(name, nodes)

    def fan(self, name, width, shots, every):
        n = self.count(shots, minimum=2)
        self.add(name, [pnode("wait", self.every(every)),
                        pnode(turn("fan", -width / 2), 0, repeat=n, offset=width / (n - 1))])

    def ring(self, name, attack, shots, every, twist=False):
        n = self.count(shots, minimum=3)
        step = 360.0 / n
        nodes = [pnode("wait", self.every(every)), pnode(attack, 0, repeat=n, offset=step)]
        if twist:
            # A second ring turned by half a step, a few ticks later.
            nodes += [pnode("wait", 8), pnode(turn(attack, step / 2), 0, repeat=n, offset=step)]
        self.add(name, nodes)

    def spiral(self, name, attack, step, gap, arms=1, mirrored=False):
        """A stream turning by `step` degrees every `gap` ticks. Two arms fire a twin on the
        opposite side; mirrored fires a twin turning the other way."""
        # Streams thicken more gently than the other shapes.
        rate = self.d["rate"]
        g = max(3, int(round(gap * self.spacing * (1 / rate) ** (1.0 if rate < 1 else 0.7)
                             / math.sqrt(stage_density(self.s, self.diff)))))
        shots = int(round(360.0 / step))
        if arms == 2:
            self.add(name, [pnode(turn(attack, 90), g, repeat=shots, offset=step, symmetry=True,
                                  sym_repeat=1, sym_angle=-1)])
        elif mirrored:
            self.add(name, [pnode(turn(attack, 90), g, repeat=shots, offset=step, symmetry=True,
                                  sym_repeat=-1, sym_angle=-1)])
        else:
            self.add(name, [pnode(attack, g, repeat=shots, offset=step)])

    def scatter(self, name, attack, shots, gap, every):
        """Shots thrown round the circle by the golden angle, a few ticks apart."""
        n = self.count(shots)
        self.add(name, [pnode("wait", self.every(every)),
                        pnode(attack, max(1, gap), repeat=n, offset=137.508)])

    def rain(self, name, attack, shots, gap, width, every):
        """A curtain sweeping over `width` degrees, one shot every `gap` ticks."""
        n = self.count(shots, minimum=2)
        self.add(name, [pnode("wait", self.every(every)),
                        pnode(turn(attack, -width / 2), gap, repeat=n, offset=width / (n - 1))])


def wave_patterns(book):
    s = book.s
    # Drones: light single shots.
    book.single("drone_aim", "aimed", 80)
    book.single("drone_down", "down", 55)
    book.single("drone_stream", "down", 55 * book.d["stream"])
    book.burst("drone_burst", "aimed", 2 + (s >= 3), 7, 100)
    # Gunners: fans and bursts.
    book.fan("gunner_fan", 40 if s < 3 else 60, 3 + (s >= 2) + (s >= 4), 95)
    book.burst("gunner_burst", "aimed", 3 + (s >= 4), 6, 85)
    book.fan("gunner_wide", 90, 5 + (s >= 3) + (s >= 5), 120)
    book.burst("gunner_accel", "accel", 2 + (s >= 3), 10, 90)
    # Tanks: rings and heavier fire.
    book.ring("tank_ring", "ring", 10 + s, 105)
    book.ring("tank_ring_slow", "ring_slow", 8 + s, 130, twist=(s >= 4))
    # Blooming rings turn on the player all at once: kept small, or they are a wall.
    book.ring("tank_bloom", "bloom", 5 + s // 2, 160)
    book.spiral("tank_spiral", "spiral", 24, 8, arms=2 if s >= 3 else 1)
    book.burst("tank_big", "aimed_big", 2, 14, 120)
    book.rain("tank_sparks", "sparks", 6 + s, 3, 70, 120)


# Boss phases: per stage, per phase, the emitters as (dx, dy, pattern builder).
def boss_patterns(book):
    s = book.s
    specs = BOSSES[s]["phases"]
    book.spacing = book.d["boss"].get(s, 1.0)
    for k, phase in enumerate(specs, start=1):
        for j, em in enumerate(phase["emitters"], start=1):
            name = "boss%d_p%d_e%d" % (s, k, j)
            kind, args = em["fire"][0], em["fire"][1:]
            getattr(book, kind)(name, *args)


# ---------------------------------------------------------------------------------------------
# Bosses. Waypoints are absolute, so the body and its emitters loop without drifting.

def boss_phase(hp, tile, waypoints, emitters, hold=60, travel=90):
    return {"hp": hp, "type": tile, "waypoints": waypoints, "emitters": emitters,
            "hold": hold, "travel": travel}


def em(dx, dy, *fire, follow=True, spot=None, path=None):
    return {"dx": dx, "dy": dy, "fire": fire, "follow": follow, "spot": spot, "path": path}


BOSSES = {
    1: {"name": "Neon Warden", "tile": "boss_one", "box": (92, 80), "phases": [
        boss_phase(700, "boss_one", [(280, 140), (180, 170), (380, 170)], [
            em(0, 20, "burst", "aimed", 3, 6, 70),
            em(-40, 10, "fan", 30, 3, 90),
            em(40, 10, "fan", 30, 3, 90)]),
        boss_phase(850, "boss_one", [(280, 150), (140, 120), (420, 120)], [
            em(0, 0, "ring", "ring", 12, 95),
            em(0, 30, "single", "aimed", 45)]),
        boss_phase(1000, "boss_one", [(280, 160), (230, 150), (330, 150)], [
            em(0, 0, "spiral", "spiral", 13, 4),
            em(-44, 20, "burst", "aimed", 3, 6, 55),
            em(44, 20, "burst", "aimed", 3, 6, 55)], hold=90),
    ]},
    2: {"name": "Forge Crane", "tile": "boss_two", "box": (96, 84), "phases": [
        boss_phase(850, "boss_two", [(280, 130), (160, 130), (400, 130)], [
            em(-50, 20, "rain", "down", 5, 4, 50, 60),
            em(50, 20, "rain", "down", 5, 4, 50, 60),
            em(0, 10, "single", "aimed_big", 100)]),
        boss_phase(1000, "boss_two", [(280, 150), (280, 110)], [
            em(0, 0, "spiral", "spiral", 15, 8, 1, True),
            em(0, 30, "burst", "aimed", 3, 7, 90)], hold=120),
        boss_phase(1150, "boss_two", [(280, 140), (170, 180), (390, 180)], [
            em(0, 0, "ring", "ring", 14, 80),
            em(-40, 20, "burst", "accel", 3, 10, 80),
            em(40, 20, "rain", "sparks", 8, 3, 60, 90)]),
    ]},
    3: {"name": "Bloom Matriarch", "tile": "boss_three", "box": (96, 88), "phases": [
        boss_phase(900, "boss_three", [(280, 140), (200, 160), (360, 160)], [
            em(0, 0, "ring", "bloom", 10, 110),
            em(0, 30, "single", "aimed", 50)]),
        boss_phase(1050, "boss_three", [(280, 150), (150, 140), (410, 140)], [
            em(0, 0, "spiral", "spiral", 12, 15, 2),
            em(-46, 16, "fan", 40, 4, 85),
            em(46, 16, "fan", 40, 4, 85)]),
        boss_phase(1200, "boss_three", [(280, 120)], [
            em(0, 0, "burst", "aimed_big", 7, 9, 55),
            em(0, 0, "rain", "bend", 9, 3, 80, 36, follow=False, spot=(40, 40)),
            em(0, 0, "rain", "bend_back", 9, 3, 80, 36, follow=False, spot=(520, 40))],
            hold=120),
        boss_phase(1350, "boss_three", [(280, 150), (220, 190), (340, 190)], [
            em(0, 0, "ring", "ring", 14, 75, True),
            em(0, 30, "scatter", "bloom", 8, 6, 100)]),
    ]},
    4: {"name": "Rooftop Sentinel", "tile": "boss_four", "box": (100, 88), "phases": [
        boss_phase(1000, "boss_four", [(280, 140), (140, 160), (420, 160)], [
            em(0, 20, "fan", 60, 5, 75),
            em(-48, 0, "spiral", "spiral", 20, 8),
            em(48, 0, "spiral", "spiral", 20, 8)]),
        boss_phase(1150, "boss_four", [(280, 160), (280, 120)], [
            em(0, 0, "ring", "ring_slow", 11, 120, True),
            em(0, 30, "burst", "accel", 4, 8, 70)], hold=100),
        boss_phase(1300, "boss_four", [(280, 140), (180, 120), (380, 120)], [
            em(0, 0, "scatter", "bloom", 10, 4, 90),
            em(-50, 20, "rain", "down", 6, 3, 60, 55),
            em(50, 20, "rain", "down", 6, 3, 60, 55)]),
        boss_phase(1450, "boss_four", [(280, 150), (200, 200), (360, 200)], [
            em(0, 0, "spiral", "spiral_fast", 10, 5, 2),
            em(0, 30, "fan", 90, 9, 70)], hold=80),
    ]},
    5: {"name": "Crown of Downtown", "tile": "boss_five", "box": (104, 92), "phases": [
        boss_phase(1100, "boss_five", [(280, 140), (160, 150), (400, 150)], [
            em(0, 20, "burst", "aimed", 5, 5, 70),
            em(-50, 10, "fan", 40, 4, 80),
            em(50, 10, "fan", 40, 4, 80)]),
        boss_phase(1250, "boss_five", [(280, 150), (280, 110)], [
            em(0, 0, "spiral", "spiral", 12, 6, 1, True),
            em(0, 30, "single", "aimed_big", 70)], hold=120),
        boss_phase(1400, "boss_five", [(280, 130), (180, 170), (380, 170)], [
            em(0, 0, "ring", "bloom", 12, 90),
            em(0, 0, "rain", "sparks", 9, 3, 70, 80, follow=False, spot=(60, 20)),
            em(0, 0, "rain", "sparks", 9, 3, 70, 80, follow=False, spot=(500, 20))]),
        boss_phase(1550, "boss_five", [(280, 160), (230, 130), (330, 130)], [
            em(0, 0, "ring", "ring", 18, 70),
            em(-50, 20, "burst", "accel", 4, 8, 80),
            em(50, 20, "burst", "accel", 4, 8, 80)]),
        boss_phase(1800, "boss_five", [(280, 150), (180, 190), (380, 190)], [
            em(0, 0, "spiral", "spiral_fast", 9, 6, 2),
            em(0, 30, "fan", 60, 6, 80),
            em(0, 0, "scatter", "bloom", 8, 4, 120)], hold=70),
    ]},
}


def move(kind, ticks=0, vx=0, vy=0, goto=None):
    n = {"type": kind}
    if ticks:
        n["ticks"] = ticks
    if vx:
        n["vectorX"] = vx
    if vy:
        n["vectorY"] = vy
    if goto is not None:
        n["gotoIndex"] = goto
    return n


def boss_paths(phase, first, start):
    """Movement of the body and its emitters for one phase. The body enters from `start` (or from
    wherever the previous phase died), the emitters fly with it, invisible, firing once it has
    arrived."""
    wps = phase["waypoints"]
    travel, hold = phase["travel"], phase["hold"]
    enter = 120 if first else 90
    # Body: a one-tick wait keeps it in step with the emitters' leading no_shoot.
    body = [move("wait", 1), move("dest_ease_out", enter, *wps[0]), move("wait", hold)]
    loop_at = len(body)
    for wx, wy in wps[1:] + wps[:1]:
        body += [move("dest_ease_out", travel, wx, wy), move("wait", hold)]
    if len(wps) == 1:
        body = body[:loop_at] + [move("wait", hold)]
    body.append(move("goto", goto=loop_at))
    emitters = []
    for e in phase["emitters"]:
        if e["follow"]:
            dx, dy = e["dx"], e["dy"]
            path = [move("no_shoot"), move("dest_ease_out", enter, wps[0][0] + dx, wps[0][1] + dy),
                    move("shoot"), move("wait", hold)]
            loop = len(path)
            for wx, wy in wps[1:] + wps[:1]:
                path += [move("dest_ease_out", travel, wx + dx, wy + dy), move("wait", hold)]
            if len(wps) == 1:
                path = path[:loop] + [move("wait", hold)]
            path.append(move("goto", goto=loop))
            spawn = (start[0] + dx, start[1] + dy)
        else:
            # A fixed cannon: waits for the body to arrive, then fires from its spot for good.
            path = [move("no_shoot"), move("wait", enter), move("shoot"), move("stop")]
            spawn = e["spot"]
        emitters.append((spawn, path))
    return body, emitters


def boss_node(s):
    b = BOSSES[s]
    stages = []
    start = (280, -110)
    for k, phase in enumerate(b["phases"]):
        first = k == 0
        # Later phases start where the previous body died; their emitters wait at the first
        # waypoint.
        origin = start if first else phase["waypoints"][0]
        body, emitters = boss_paths(phase, first, origin)
        entry = {"hp": phase["hp"], "boxWidth": b["box"][0], "boxHeight": b["box"][1],
                 "type": phase["type"], "movementNodes": body, "emitters": []}
        if first:
            entry["spawnX"], entry["spawnY"] = start
        for j, (spawn, path) in enumerate(emitters, start=1):
            entry["emitters"].append({"pattern": "boss%d_p%d_e%d" % (s, k + 1, j),
                                      "spawnX": spawn[0], "spawnY": spawn[1],
                                      "movementNodes": path})
        stages.append(entry)
    return {"type": "boss_spawn", "name": b["name"], "picture": "img/%s.png" % b["tile"],
            "effectType": "effect_basic", "deathType": "death_boss", "hitType": "hit_basic",
            "stages": stages}


# ---------------------------------------------------------------------------------------------
# Enemy kinds and waves.

def enemy_kinds(s):
    k = []

    def add(name, tile, box, health, drop):
        k.append({"name": name, "type": tile, "attack": tile + "_attack", "boxWidth": box[0],
                  "boxHeight": box[1], "health": health, "dropScore": drop,
                  "effectType": "effect_basic", "deathType": "death_basic",
                  "hitType": "hit_basic"})

    add("drone", "enemy_one", (34, 30), 10 + 4 * (s - 1), 2)
    add("gunner", "enemy_two", (38, 36), 36 + 10 * (s - 1), 3)
    add("tank", "enemy_three", (40, 40), 150 + 45 * (s - 1), 4)
    return k


# Movement shapes of ordinary enemies. Each leaves the field before its kill step.

def path_dive(depth=220, stay=120, out=-420):
    return [move("no_shoot"), move("ease_out", 60, 0, depth), move("shoot"), move("wait", stay),
            move("no_shoot"), move("ease_in", 100, 0, out), move("kill")]


def path_stream(length=820, ticks=300):
    return [move("linear", ticks, 0, length), move("kill")]


def path_cross(dx, dy, ticks):
    return [move("linear", ticks, dx, dy), move("kill")]


def path_side_stop(dx, stay=150):
    return [move("no_shoot"), move("ease_out", 60, dx, 0), move("shoot"), move("wait", stay),
            move("no_shoot"), move("ease_in", 90, -dx * 2, -60), move("kill")]


def path_swoop(direction):
    """Comes down, curls round in a half circle and climbs out on the other side."""
    kind = "arc_neg" if direction > 0 else "arc_pos"
    return [move("linear", 50, 0, 160), move(kind, 100, 220 * direction, 0),
            move("linear", 70, 0, -300), move("kill")]


def path_tank(depth=170, stay=360):
    return [move("no_shoot"), move("ease_out", 100, 0, depth), move("shoot"), move("wait", stay),
            move("no_shoot"), move("ease_in", 140, 0, -depth - 160), move("kill")]


def path_zigzag():
    return [move("linear", 60, 90, 120), move("linear", 60, -90, 120), move("linear", 60, 90, 120),
            move("linear", 60, -90, 120), move("linear", 90, 0, 400), move("kill")]


class Timeline:
    def __init__(self):
        self.events = []  # (tick, order, wave id, x, y, kind, pattern, path)
        self.wave_id = 0
        self.order = 0

    def wave(self, t, kind, pattern, x, y, path, count=1, gap=0, dx=0, dy=0):
        self.wave_id += 1
        for i in range(count):
            self.order += 1
            self.events.append((t + i * gap, self.order, self.wave_id, x + i * dx, y + i * dy,
                                kind, pattern, path))

    def fill(self, start, end, most):
        """Keeps the field busy: wherever nothing comes on for more than `most` ticks, drones fly
        through, by turns across from either side or diving in pairs. A wave counts as on the
        field for as long as it takes to shoot down: drones hardly any time, tanks a good while."""
        stays = {"drone": 40, "gunner": 120, "tank": 300}
        busy = sorted((e[0], e[0] + stays[e[5]]) for e in self.events if e[0] >= start)
        busy.append((end, end))
        prev, k = start, 0
        for t, until in busy:
            while t - prev > most:
                prev += most * 3 // 4
                if k % 3 == 0:
                    self.wave(prev, "drone", "drone_down", -40, 90, path_cross(640, 50, 260),
                              count=2, gap=24)
                elif k % 3 == 1:
                    self.wave(prev, "drone", "drone_aim", 600, 120, path_cross(-640, 40, 260),
                              count=2, gap=24)
                else:
                    x = 120 + (k * 113) % 260
                    self.wave(prev, "drone", "drone_burst", x, -40, path_dive(170, 70),
                              count=2, gap=20, dx=60)
                prev += stays["drone"]
                k += 1
            prev = max(prev, until)

    def nodes(self, end):
        ev = sorted(self.events)
        out = []
        if ev and ev[0][0] > 0:
            out.append({"type": "delay", "delayTicks": ev[0][0]})
        i = 0
        while i < len(ev):
            t, _, wid, x, y, kind, pattern, path = ev[i]
            gap_next = (ev[i + 1][0] if i + 1 < len(ev) else end) - t
            # Gather the following events of the same wave with the same spacing and offsets.
            j = i + 1
            offx = offy = None
            while j < len(ev) and ev[j][2] == wid:
                gj = (ev[j + 1][0] if j + 1 < len(ev) else end) - ev[j][0]
                step = ev[j][0] - ev[j - 1][0]
                ox, oy = ev[j][3] - ev[j - 1][3], ev[j][4] - ev[j - 1][4]
                if step != gap_next or gj != gap_next:
                    break
                if offx is not None and (ox, oy) != (offx, offy):
                    break
                offx, offy = ox, oy
                j += 1
            n = j - i
            w = {"type": "enemy_spawn", "enemy": kind, "pattern": pattern, "spawnX": x,
                 "spawnY": y, "repeatSpawn": n}
            if n > 1:
                w["repeatOffsetX"] = offx
                w["repeatOffsetY"] = offy
            w["delayTicks"] = gap_next
            w["nodes"] = path
            out.append(w)
            i = j
        return out


def stage_waves(s):
    """The waves of a stage, building up: an opening of drones, a middle of gunners and sweeps,
    a heavier section with tanks, and a last push before the boss."""
    tl = Timeline()
    t = 60

    # -- Opening: drones in from the top.
    tl.wave(t, "drone", "drone_down", 100, -40, path_dive(200, 90), count=4, gap=40, dx=120)
    t += 300
    tl.wave(t, "drone", "drone_aim", 460, -40, path_dive(240, 90), count=4, gap=40, dx=-120)
    t += 300
    tl.wave(t, "drone", "drone_stream", 80, -40, path_stream(), count=5, gap=30)
    tl.wave(t + 15, "drone", "drone_stream", 480, -40, path_stream(), count=5, gap=30)
    t += 330
    tl.wave(t, "drone", "drone_aim", 80, -40, path_swoop(1), count=4, gap=35)
    t += 260
    tl.wave(t, "drone", "drone_aim", 480, -40, path_swoop(-1), count=4, gap=35)
    t += 320

    # -- Gunners join.
    tl.wave(t, "gunner", "gunner_fan", 140, -40, path_dive(200, 150))
    tl.wave(t + 40, "gunner", "gunner_fan", 420, -40, path_dive(200, 150))
    tl.wave(t + 90, "drone", "drone_down", -40, 80, path_cross(640, 60, 260), count=5, gap=30)
    t += 420
    tl.wave(t, "drone", "drone_aim", 600, 60, path_cross(-640, 80, 280), count=5, gap=30)
    tl.wave(t + 60, "gunner", "gunner_burst", -40, 160, path_side_stop(150))
    tl.wave(t + 60, "gunner", "gunner_burst", 600, 160, path_side_stop(-150))
    t += 440
    if s >= 2:
        tl.wave(t, "drone", "drone_burst", 60, -40, path_zigzag(), count=3, gap=45, dx=60)
        tl.wave(t + 20, "drone", "drone_burst", 500, -40, path_zigzag(), count=3, gap=45, dx=-60)
        t += 380
    tl.wave(t, "gunner", "gunner_accel", 280, -40, path_dive(180, 160))
    tl.wave(t + 30, "drone", "drone_stream", 60, -40, path_stream(), count=6, gap=25, dx=20)
    tl.wave(t + 30, "drone", "drone_stream", 500, -40, path_stream(), count=6, gap=25, dx=-20)
    t += 480

    # -- First heavy: a tank with escorts.
    tl.wave(t, "tank", "tank_ring" if s < 3 else "tank_bloom", 280, -50, path_tank(170, 360))
    tl.wave(t + 120, "drone", "drone_aim", 60, -40, path_swoop(1), count=3, gap=40)
    tl.wave(t + 260, "drone", "drone_aim", 500, -40, path_swoop(-1), count=3, gap=40)
    t += 700
    tl.wave(t, "gunner", "gunner_wide", 120, -40, path_dive(160, 160), count=3, gap=60, dx=160)
    t += 480
    tl.wave(t, "drone", "drone_down", -40, 60, path_cross(640, 200, 300), count=6, gap=24)
    tl.wave(t + 12, "drone", "drone_down", 600, 60, path_cross(-640, 200, 300), count=6, gap=24)
    t += 420

    # -- Middle: mixed, getting denser with each stage.
    for r in range(s):
        side = 1 if r % 2 == 0 else -1
        x0 = 100 if side > 0 else 460
        tl.wave(t, "gunner", "gunner_burst", x0, -40, path_dive(220, 120), count=2, gap=50,
                dx=120 * side)
        tl.wave(t + 60, "drone", "drone_aim", 80 if side > 0 else 480, -40,
                path_swoop(side), count=4, gap=30)
        t += 360
        if s >= 3:
            tl.wave(t, "tank", "tank_spiral" if r % 2 == 0 else "tank_big", 140 if side > 0 else 420,
                    -50, path_tank(150, 300))
            tl.wave(t + 80, "gunner", "gunner_fan", 600 if side > 0 else -40, 240,
                    path_side_stop(-140 if side > 0 else 140, 160))
            t += 520

    # -- The first stages take a breather of light waves here.
    if s <= 2:
        tl.wave(t, "drone", "drone_aim", 100, -40, path_dive(260, 100), count=4, gap=30, dx=120)
        tl.wave(t + 150, "drone", "drone_down", 60, -40, path_zigzag(), count=4, gap=40, dx=50)
        t += 600

    # -- Second heavy: two tanks.
    tl.wave(t, "tank", "tank_ring_slow", 160, -50, path_tank(160, 420))
    tl.wave(t + 60, "tank", "tank_sparks" if s >= 2 else "tank_ring", 400, -50, path_tank(200, 380))
    tl.wave(t + 200, "drone", "drone_down", 280, -40, path_stream(), count=6, gap=30)
    t += 820
    tl.wave(t, "gunner", "gunner_wide", -40, 100, path_side_stop(160, 200))
    tl.wave(t, "gunner", "gunner_wide", 600, 100, path_side_stop(-160, 200))
    tl.wave(t + 100, "drone", "drone_burst", 120, -40, path_zigzag(), count=4, gap=40, dx=80)
    t += 520

    # -- Later stages: extra sections.
    if s >= 4:
        tl.wave(t, "tank", "tank_bloom", 280, -50, path_tank(180, 360))
        tl.wave(t + 40, "gunner", "gunner_accel", -40, 220, path_side_stop(130, 220))
        tl.wave(t + 40, "gunner", "gunner_accel", 600, 220, path_side_stop(-130, 220))
        tl.wave(t + 200, "drone", "drone_aim", -40, 60, path_cross(640, 120, 280), count=6, gap=24)
        t += 700
        tl.wave(t, "drone", "drone_burst", 600, 80, path_cross(-640, 160, 300), count=6, gap=24)
        tl.wave(t + 60, "tank", "tank_big", 120, -50, path_tank(140, 300))
        tl.wave(t + 60, "tank", "tank_big", 440, -50, path_tank(140, 300))
        t += 660
    if s >= 5:
        tl.wave(t, "gunner", "gunner_fan", 80, -40, path_dive(180, 120), count=5, gap=40, dx=100)
        tl.wave(t + 220, "tank", "tank_spiral", 280, -50, path_tank(200, 420))
        tl.wave(t + 300, "drone", "drone_down", 160, -40, path_swoop(1), count=5, gap=30)
        t += 640

    # -- Last push before the boss.
    for r in range(min(3, 2 + s // 2)):
        tl.wave(t, "drone", "drone_aim", 80 + (r % 3) * 200, -40, path_dive(180 + 20 * r, 80),
                count=3, gap=30, dx=40)
        tl.wave(t + 90, "gunner", "gunner_burst" if r % 2 == 0 else "gunner_fan",
                460 - (r % 3) * 180, -40, path_dive(200, 110))
        t += 330
    # A short breath before the boss: the last push is still leaving.
    t += 60
    tl.fill(60, t, 130)
    return tl, t


def stage_sequence(s):
    tl, boss_at = stage_waves(s)
    title, subtitle = TITLES[s]
    # The stage track ends its phrase where the boss music comes at 60 frames a second (the synth
    # reads this script), then holds on a loop from its LOOPSTART point: it loops, so a slower
    # game still has music until its boss.
    nodes = [{"type": "music", "musicName": "stage%d" % s, "musicLoop": True}]
    nodes += tl.nodes(boss_at)
    nodes.append({"type": "music", "musicName": "boss%d" % s, "musicLoop": True})
    nodes.append(boss_node(s))
    nodes.append({"type": "delay", "delayTicks": 180})
    return {"title": title, "subtitle": subtitle, "nodes": nodes}


# ---------------------------------------------------------------------------------------------
# Tutorial and victory.

def tutorial_files():
    bullets = {"bulletTypes": [
        {"name": "shot_circle", "radius": 7, "emitter": "pink"},
        {"name": "big_circle", "radius": 13, "emitter": "teal"}]}
    enemies = {"enemyTypes": [
        {"name": "target", "type": "enemy_one", "attack": "enemy_one_attack", "boxWidth": 34,
         "boxHeight": 30, "health": 6, "dropScore": 2, "effectType": "effect_basic",
         "deathType": "death_basic", "hitType": "hit_basic"},
        {"name": "shooter", "type": "enemy_two", "attack": "enemy_two_attack", "boxWidth": 38,
         "boxHeight": 36, "health": 20, "dropScore": 4, "effectType": "effect_basic",
         "deathType": "death_basic", "hitType": "hit_basic"}]}
    attacks = {"attackTypes": [
        {"name": "slow_down", "bullet": "shot_circle", "repeat": False,
         "nodes": [node(900, 1.8, angle=90)]},
        {"name": "slow_fan", "bullet": "big_circle", "repeat": False,
         "nodes": [node(900, 1.6, angle=50)]}]}
    patterns = {"patternTypes": [
        {"name": "rain", "repeat": True, "nodes": [pnode("slow_down", 20)]},
        {"name": "curtain", "repeat": True,
         "nodes": [pnode("wait", 45), pnode("slow_fan", 0, repeat=9, offset=10)]}]}

    def say(text, ticks):
        return [{"type": "tutorial", "message": text}, {"type": "delay", "delayTicks": ticks}]

    def spawn(kind, pattern, x, y, path, count=1, gap=0, dx=0, delay_after=0):
        w = {"type": "enemy_spawn", "enemy": kind, "spawnX": x, "spawnY": y, "repeatSpawn": count,
             "repeatOffsetX": dx, "repeatOffsetY": 0, "delayTicks": gap, "nodes": path}
        if pattern:
            w["pattern"] = pattern
        out = [w]
        if delay_after:
            out.append({"type": "delay", "delayTicks": delay_after})
        return out

    hover = [move("ease_out", 60, 0, 200), move("wait", 600), move("ease_in", 120, 0, -400),
             move("kill")]
    shooter_path = [move("no_shoot"), move("ease_out", 80, 0, 160), move("shoot"),
                    move("wait", 420), move("no_shoot"), move("ease_in", 120, 0, -400),
                    move("kill")]
    nodes = []
    nodes += [{"type": "delay", "delayTicks": 60}]
    nodes += say("Welcome to Lumavex!\nThis short flight shows you\nhow to fly and fight.", 300)
    nodes += say("Move with the arrow keys.\nYou can fly anywhere on the field.", 360)
    nodes += say("Hold A to shoot.\nTake down these targets!", 60)
    nodes += spawn("target", None, 100, -40, hover, count=4, gap=20, dx=120, delay_after=560)
    nodes += say("Hold Ctrl to focus: you fly slower\nand the dot shows where you can be hit.", 240)
    nodes += say("Only the dot counts! Stay focused\nand slip between the bullets.", 60)
    nodes += spawn("shooter", "rain", 140, -40, shooter_path, count=2, gap=0, dx=280,
                   delay_after=700)
    nodes += say("Defeated enemies drop crystals.\nHold S for the magnet: it pulls them in,\n"
                 "but you can't move or shoot meanwhile.", 420)
    nodes += say("Crystals raise your score, and score\nearns you health and power.", 330)
    nodes += say("Press D for your special attack.\nEach special costs one power.", 60)
    nodes += spawn("target", None, 60, -40, hover, count=5, gap=10, dx=110, delay_after=420)
    nodes += say("Press F for your special defense:\na shield that wipes out enemy bullets.", 60)
    nodes += spawn("shooter", "curtain", 280, -40, shooter_path, delay_after=660)
    nodes += say("Keys can be changed under Options.\nThat's all - good luck out there!", 360)
    nodes += [{"type": "tutorial", "message": ""}, {"type": "delay", "delayTicks": 60}]
    sequence = {"title": "Tutorial", "subtitle": "Learning to fly", "nodes": nodes}
    return bullets, enemies, attacks, patterns, sequence


def victory_sequence():
    nodes = [
        {"type": "changeBackground", "bg": 5},
        {"type": "music", "musicName": "victory", "musicLoop": False},
        {"type": "delay", "delayTicks": 480},
        {"type": "startFireworks"},
        {"type": "delay", "delayTicks": 840},
        {"type": "changeBackground", "bg": 4},
        {"type": "tutorial", "message": "The city sleeps soundly again.\nThank you for playing!"},
        {"type": "delay", "delayTicks": 600},
        {"type": "changeBackground", "bg": 3},
        {"type": "delay", "delayTicks": 600},
        {"type": "tutorial", "message": ""},
        {"type": "changeBackground", "bg": 2},
        {"type": "delay", "delayTicks": 600},
        {"type": "changeBackground", "bg": 1},
        {"type": "delay", "delayTicks": 900},
    ]
    return {"title": "", "subtitle": "", "nodes": nodes}


# ---------------------------------------------------------------------------------------------

def dump(obj):
    return json.dumps(obj, indent=1, sort_keys=False) + "\n"


def all_files():
    files = {}
    for s in STAGES:
        files["common/stage%d/bullets.json" % s] = {"bulletTypes": [
            {"name": b, "radius": BULLET_RADIUS[b], "emitter": BULLET_COLOURS[s][b]}
            for b in ["shot_circle", "shot_spiral", "side_circle", "delayed_circle", "big_circle"]]}
        files["common/stage%d/enemies.json" % s] = {"enemyTypes": enemy_kinds(s)}
        files["common/stage%d/sequence.json" % s] = stage_sequence(s)
        for diff in DIFFICULTIES:
            book = PatternBook(diff, s)
            wave_patterns(book)
            boss_patterns(book)
            used = set()
            for p in book.patterns.values():
                for n in p["nodes"]:
                    if n["attack"] != "wait":
                        used.add(n["attack"])
            attacks = attacks_for(diff, s)
            files["%s/stage%d/attacks.json" % (diff, s)] = {
                "attackTypes": [turned(attacks, k) for k in sorted(used)]}
            files["%s/stage%d/patterns.json" % (diff, s)] = {
                "patternTypes": list(book.patterns.values())}
    b, e, a, p, seq = tutorial_files()
    files["tutorial/bullets.json"] = b
    files["tutorial/enemies.json"] = e
    files["tutorial/attacks.json"] = a
    files["tutorial/patterns.json"] = p
    files["tutorial/sequence.json"] = seq
    files["victory/sequence.json"] = victory_sequence()
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, obj in sorted(all_files().items()):
        path = os.path.join(ASSETS, rel)
        text = dump(obj)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(rel)
            except OSError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    if check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
