#!/usr/bin/env python3
"""Writes the level files level_01.json .. level_20.json next to this script.

Each layout is written by hand below (walls, doorways, doors, water, ramps); the script then
places the hiding points, coins, boosters, teleport gates and paint puddles on the walkable
floor: it rasterises the level on a 0.25-unit grid, keeps the cells that are clear of every
obstacle and reachable from the spawn point, and spreads the objects over them (hiding points
close to walls and in corners, away from the spawn). Run it again after editing a layout;
the output is deterministic. The game reads only the JSON files.
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
T = 0.5          # wall thickness
CELL = 0.25      # grid step of the placement search
CLEAR = 0.45     # a character's clearance from obstacles (navigation radius 0.3 plus margin)


class Level:
    def __init__(self, number, w, d, palette, spawn, duration=30, min_seek=6, offset_y=0.0, wall_h=1.2, seed=None):
        self.number, self.w, self.d = number, w, d
        self.palette = palette
        self.spawn = spawn
        self.spawn_radius = 1.6
        self.duration, self.min_seek, self.offset_y, self.wall_h = duration, min_seek, offset_y, wall_h
        self.walls, self.doors, self.water, self.ramps, self.platforms = [], [], [], [], []
        self.rects = []   # obstacles for placement: (cx, cz, hx, hz, heading)
        self.rng = random.Random(seed if seed is not None else number * 7919)
        self.extra_hiding = []
        self.water_rects = []   # pools grown by a margin: no gates, pickups or puddles in them
        self.n_hiding, self.n_coins = 9, 8
        self.boosters, self.teleports, self.puddles = [], [], []   # kinds / (two_way) / colours
        # border
        self.rects += [(0, d / 2 - T / 2, w / 2, T / 2, 0), (0, -d / 2 + T / 2, w / 2, T / 2, 0),
                       (w / 2 - T / 2, 0, T / 2, d / 2, 0), (-w / 2 + T / 2, 0, T / 2, d / 2, 0)]

    # ---- layout helpers ----
    def box(self, cx, cz, sx, sz, heading=0, h=None, kind="wall"):
        h = self.wall_h if h is None else h
        entry = {"position": [r(cx), 0, r(cz)], "size": [r(sx), r(h), r(sz)]}
        if heading:
            entry["rotation"] = heading
        (self.walls if kind == "wall" else self.doors).append(entry)
        self.rects.append((cx, cz, sx / 2, sz / 2, heading))

    def hwall(self, x0, x1, z, gaps=()):
        """A wall along X from x0 to x1 at z, with doorway gaps given as (centre, width)."""
        for a, b in segments(x0, x1, gaps):
            if b - a > 0.05:
                self.box((a + b) / 2, z, b - a, T)

    def vwall(self, z0, z1, x, gaps=()):
        for a, b in segments(z0, z1, gaps):
            if b - a > 0.05:
                self.box(x, (a + b) / 2, T, b - a)

    def door(self, hx, hz, heading, length=1.3):
        """An open door leaf: hinged at (hx, hz), its length running along the heading."""
        rad = math.radians(heading)
        dx, dz = math.sin(rad), math.cos(rad)
        cx, cz = hx + dx * length / 2, hz + dz * length / 2
        # The panel's length lies along its local Z, turned by the heading.
        self.box(cx, cz, 0.16, length, heading, h=min(1.4, self.wall_h + 0.15), kind="door")

    def pool(self, cx, cz, sx, sz, heading=0):
        self.water_rects.append((cx, cz, sx / 2 + 0.6, sz / 2 + 0.6, heading))
        e = {"position": [r(cx), 0, r(cz)], "size": [r(sx), r(sz)]}
        if heading:
            e["rotation"] = heading
        self.water.append(e)

    def platform_with_ramp(self, cx, cz, sx, sz, ramp_side, height=0.8, ramp_w=2.0, ramp_run=3.0):
        """A raised walkable platform and a ramp up to it on one side ('n', 's', 'e', 'w')."""
        self.platforms.append({"position": [r(cx), 0, r(cz)], "size": [r(sx), r(height), r(sz)]})
        heading = {"n": 180, "s": 0, "e": 270, "w": 90}[ramp_side]
        # The ramp rises along its heading toward the platform.
        if ramp_side in "ns":
            sign = 1 if ramp_side == "n" else -1
            rz = cz + sign * (sz / 2 + ramp_run / 2)
            rx = cx
            self.rects.append((rx, rz, ramp_w / 2, ramp_run / 2, 0))
        else:
            sign = 1 if ramp_side == "e" else -1
            rx = cx + sign * (sx / 2 + ramp_run / 2)
            rz = cz
            self.rects.append((rx, rz, ramp_run / 2, ramp_w / 2, 0))
        ramp = {"position": [r(rx), 0, r(rz)], "size": [r(ramp_w), r(height), r(ramp_run)]}
        ramp["rotation"] = heading
        self.ramps.append(ramp)
        self.rects.append((cx, cz, sx / 2, sz / 2, 0))
        self.extra_hiding.append([r(cx + sx / 4), height, r(cz + sz / 4)])

    # ---- placement ----
    def obstacle_distance(self, x, z):
        best = 1e9
        for (cx, cz, hx, hz, heading) in self.rects:
            t = math.radians(heading)
            dx, dz = x - cx, z - cz
            lx = dx * math.cos(t) - dz * math.sin(t)
            lz = dx * math.sin(t) + dz * math.cos(t)
            ex, ez = max(abs(lx) - hx, 0), max(abs(lz) - hz, 0)
            if abs(lx) <= hx and abs(lz) <= hz:
                return -1
            best = min(best, math.hypot(ex, ez))
        return best

    def reachable_cells(self):
        nx, nz = int(self.w / CELL), int(self.d / CELL)
        free = {}
        for i in range(nx):
            for j in range(nz):
                x, z = -self.w / 2 + (i + 0.5) * CELL, -self.d / 2 + (j + 0.5) * CELL
                dist = self.obstacle_distance(x, z)
                if dist >= CLEAR:
                    free[(i, j)] = (x, z, dist)
        si = int((self.spawn[0] + self.w / 2) / CELL)
        sj = int((self.spawn[2] + self.d / 2) / CELL)
        assert (si, sj) in free, f"level {self.number}: spawn point is blocked"
        seen, stack = {(si, sj)}, [(si, sj)]
        while stack:
            i, j = stack.pop()
            for n in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
                if n in free and n not in seen:
                    seen.add(n)
                    stack.append(n)
        unreachable = len(free) - len(seen)
        assert unreachable < 0.02 * len(free), f"level {self.number}: {unreachable} of {len(free)} free cells unreachable"
        return [free[c] for c in sorted(seen)]

    def place(self):
        cells = self.reachable_cells()
        sx, sz = self.spawn[0], self.spawn[2]
        # The spawn circle must be clear.
        for k in range(6):
            a = math.radians(60 * k)
            assert self.obstacle_distance(sx + self.spawn_radius * math.cos(a), sz + self.spawn_radius * math.sin(a)) >= 0.8, \
                f"level {self.number}: spawn circle too close to a wall"
        used = [(sx, sz, 3.5)]

        def free_of(x, z, sep):
            return all(math.hypot(x - ux, z - uz) >= max(sep, us) for ux, uz, us in used)

        def spread(cands, count, sep, score, take_sep):
            chosen = []
            cands = [c for c in cands if free_of(c[0], c[1], sep)]
            self.rng.shuffle(cands)
            scores = {c: score(c) for c in cands}
            while len(chosen) < count and cands:
                best, best_v = None, -1e9
                for c in cands[::3] if len(cands) > 900 else cands:
                    if not free_of(c[0], c[1], sep):
                        continue
                    near = min([math.hypot(c[0] - x, c[1] - z) for x, z, *_ in chosen] or [99])
                    v = min(near, 8.0) + scores[c]
                    if v > best_v:
                        best, best_v = c, v
                if best is None:
                    break
                chosen.append(best)
                used.append((best[0], best[1], take_sep))
            return chosen

        def wall_hugging(c):
            x, z, dist = c
            # corners: obstacles close in two directions
            near = sum(1 for ox, oz in ((1.2, 0), (-1.2, 0), (0, 1.2), (0, -1.2)) if self.obstacle_distance(x + ox, z + oz) < 0.05)
            return 1.5 * near - 0.8 * dist + 0.12 * math.hypot(x - sx, z - sz)

        hiding_cands = [c for c in cells if 0.8 <= c[2] <= 1.3 and math.hypot(c[0] - sx, c[1] - sz) > 5]
        hiding = spread(hiding_cands, self.n_hiding, 2.5, wall_hugging, 1.5)
        assert len(hiding) >= 6, f"level {self.number}: only {len(hiding)} hiding points"
        self.hiding = [[r(x), 0, r(z)] for x, z, _ in hiding] + self.extra_hiding

        def dry(c):
            return not any(inside(c[0], c[1], rect) for rect in self.water_rects)

        open_cells = [c for c in cells if c[2] >= 1.2]
        dry_cells = [c for c in open_cells if dry(c)]
        gate_cells = [c for c in cells if c[2] >= 1.3 and dry(c)]
        self.gates = []
        for two_way in self.teleports:
            a = spread(gate_cells, 1, 3.0, lambda c: 0.3 * math.hypot(c[0] - sx, c[1] - sz), 2.5)
            b = spread(gate_cells, 1, 3.0, lambda c: 0.6 * math.hypot(c[0] - a[0][0], c[1] - a[0][1]), 2.5)
            g = {"a": [r(a[0][0]), 0, r(a[0][1])], "b": [r(b[0][0]), 0, r(b[0][1])]}
            if not two_way:
                g["twoWay"] = False
            self.gates.append(g)
        self.booster_pos = [(k, c) for k, c in zip(self.boosters, spread(dry_cells, len(self.boosters), 3.0, lambda c: 0, 2.5))]
        self.puddle_pos = []
        for colour, radius in self.puddles:
            c = spread([c for c in cells if c[2] >= radius + 0.2 and dry(c)], 1, 2.5, lambda c: 0, radius + 1.5)
            self.puddle_pos.append((colour, radius, c[0]))
        coins = spread(open_cells, self.n_coins, 2.0, lambda c: 0, 1.5)
        self.coins = [[r(x), 0, r(z)] for x, z, _ in coins]

    def to_json(self):
        self.place()
        p = self.palette
        d = {"name": f"level_{self.number:02d}", "duration": self.duration, "minHiderSeekCount": self.min_seek}
        if self.offset_y:
            d["offsetY"] = self.offset_y
        d["colors"] = {"wall": p[0], "floor": p[1], "floorAccent": p[2], "door": p[3], "ramp": p[4]}
        d["floorSize"] = [self.w, self.d]
        if self.wall_h != 1.2:
            d["wallHeight"] = self.wall_h
        d["walls"] = self.walls
        if self.doors:
            d["doors"] = self.doors
        if self.water:
            d["water"] = self.water
        if self.ramps:
            d["ramps"] = self.ramps
            d["platforms"] = self.platforms
        d["hidingPoints"] = self.hiding
        d["spawn"] = {"position": [r(self.spawn[0]), 0, r(self.spawn[2])], "radius": self.spawn_radius, "startAnimation": "Idle"}
        d["coins"] = [{"position": c} for c in self.coins]
        if self.booster_pos:
            d["boosters"] = [{"position": [r(c[0]), 0, r(c[1])], "type": k} for k, c in self.booster_pos]
        if self.gates:
            d["teleports"] = self.gates
        if self.puddle_pos:
            d["puddles"] = [{"position": [r(c[0]), 0, r(c[1])], "radius": rad, "color": col} for col, rad, c in self.puddle_pos]
        return d


def inside(x, z, rect):
    cx, cz, hx, hz, heading = rect
    t = math.radians(heading)
    dx, dz = x - cx, z - cz
    lx = dx * math.cos(t) - dz * math.sin(t)
    lz = dx * math.sin(t) + dz * math.cos(t)
    return abs(lx) <= hx and abs(lz) <= hz


def r(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


def segments(a0, a1, gaps):
    cuts = sorted((c - w / 2, c + w / 2) for c, w in gaps)
    out, cur = [], a0
    for g0, g1 in cuts:
        out.append((cur, g0))
        cur = g1
    out.append((cur, a1))
    return out


# Bright wall / floor / floor accent / door / ramp colours: the wall colour becomes the
# background and the floor colour the fog, so each pair reads as one mood. Every wall and
# floor colour must stand out from every skin's body (hideseek --validate-content checks it).
PALETTES = [
    ("#994360", "#fff1c9", "#ffe39a", "#845ec2", "#00c9a7"),
    ("#4dd8e0", "#e8f6ff", "#cde9ff", "#e15554", "#ffb400"),
    ("#3bb0b2", "#fff8e1", "#f3e5ab", "#ff7043", "#42a5f5"),
    ("#e2ff1c", "#fffbe6", "#ffe8b3", "#2ec4b6", "#e71d36"),
    ("#5dd7e5", "#fdf0ff", "#f1d9ff", "#f15bb5", "#00bbf9"),
    ("#00cad8", "#f0fcff", "#caf0f8", "#ff006e", "#fb8500"),
    ("#a7325f", "#fff4f6", "#ffd6df", "#118ab2", "#06d6a0"),
    ("#dbf700", "#fff3e0", "#ffe0b2", "#5e60ce", "#80ed99"),
    ("#06d6d4", "#effff9", "#c7f9e6", "#ef476f", "#ffd166"),
    ("#5ecace", "#f3f0ff", "#ddd6fe", "#ff9f1c", "#48cae4"),
    ("#b82e6f", "#fff5ec", "#ffe1cc", "#457b9d", "#2a9d8f"),
    ("#2a9d9a", "#f4fff8", "#d8f3dc", "#e76f51", "#e9c46a"),
    ("#99385b", "#fff0f5", "#ffd1e1", "#3a86ff", "#8ac926"),
    ("#3ae8ff", "#f1f7ff", "#d6e6ff", "#ffbe0b", "#fb5607"),
    ("#a1781e", "#fbffef", "#ecf8c8", "#6a4c93", "#1982c4"),
    ("#deff0b", "#fffdf0", "#fff0b8", "#8338ec", "#3a86ff"),
    ("#ddfb07", "#fff6f0", "#ffe0cf", "#0096c7", "#06d6a0"),
    ("#b70971", "#faf2ff", "#ead1ff", "#f72585", "#4cc9f0"),
    ("#43aaaa", "#f5fffb", "#d5f5e8", "#f94144", "#f9c74f"),
    ("#c73479", "#fff7f0", "#ffe3d1", "#577590", "#90be6d"),
]

PAINT = ["#ff4081", "#7c4dff", "#00e5ff", "#76ff03", "#ffea00", "#ff6d00"]


def build():
    L = []

    # 1: two rooms and a corridor, a gentle start.
    lv = Level(1, 24, 24, PALETTES[0], (0, 0, -6), min_seek=3)
    lv.hwall(-12, 12, 2, gaps=[(-6, 2.4), (5, 2.4)])
    lv.vwall(2, 12, 0, gaps=[(7, 2.2)])
    lv.box(-7, -6, 3, T)
    lv.box(7, -6, T, 3)
    lv.door(-7.2, 2, 0)
    lv.boosters = ["speed"]
    L.append(lv)

    # 2: a grid of four rooms with doorways.
    lv = Level(2, 26, 26, PALETTES[1], (0, 0, -7.5), min_seek=3)
    lv.hwall(-13, 13, 0, gaps=[(-8, 2.4), (8, 2.4), (0, 3)])
    lv.vwall(0, 13, 0, gaps=[(7, 2.4)])
    lv.vwall(-13, -3, -6, gaps=[(-9, 2.4)])
    lv.vwall(-13, -3, 6, gaps=[(-9, 2.4)])
    lv.door(6.8, 0, 180)
    lv.boosters = ["invisibility"]
    lv.puddles = [(PAINT[0], 1.2)]
    L.append(lv)

    # 3: a courtyard ringed by a corridor, water in the middle.
    lv = Level(3, 28, 28, PALETTES[2], (0, 0, -10), min_seek=4)
    lv.hwall(-7, 7, 7, gaps=[(0, 2.6)])
    lv.hwall(-7, 7, -5, gaps=[(-3, 4.0), (3, 4.0)])
    lv.vwall(-5, 7, -7, gaps=[(1, 2.4)])
    lv.vwall(-5, 7, 7, gaps=[(1, 2.4)])
    lv.pool(0, 1, 6, 5)
    lv.box(-10.5, 9, 3, T)
    lv.box(10.5, 9, 3, T)
    lv.box(-10.5, -8, T, 3)
    lv.box(10.5, -8, T, 3)
    lv.boosters = ["ignoreWall"]
    lv.teleports = [True]
    L.append(lv)

    # 4: a serpentine of long walls.
    lv = Level(4, 30, 26, PALETTES[3], (0, 0, -9.5), min_seek=4)
    lv.hwall(-15, 10, -5, gaps=[(-4, 2.5)])
    lv.hwall(-10, 15, 1, gaps=[(5, 2.5)])
    lv.hwall(-15, 10, 7, gaps=[(-4, 2.5)])
    lv.box(-6, -9, T, 3)
    lv.box(6, -9, T, 3)
    lv.door(-10, 1, 0)
    lv.boosters = ["speed", "invisibility"]
    lv.puddles = [(PAINT[2], 1.0)]
    L.append(lv)

    # 5: an open arena with pillars and L-shaped corners to hide behind.
    lv = Level(5, 28, 28, PALETTES[4], (0, 0, 0), min_seek=5)
    for sx in (-1, 1):
        for sz in (-1, 1):
            lv.box(sx * 8, sz * 6.5, 4, T)
            lv.box(sx * 9.75, sz * 8.5, T, 4)
            lv.box(sx * 4.5, sz * 10, 1.2, 1.2)
    lv.box(-11, 0, 1.2, 1.2)
    lv.box(11, 0, 1.2, 1.2)
    lv.box(0, 7, 4, T)
    lv.box(0, -7, 4, T)
    lv.teleports = [True]
    lv.puddles = [(PAINT[1], 1.4)]
    L.append(lv)

    # 6: a river across the middle, a platform with a ramp in one corner.
    lv = Level(6, 30, 30, PALETTES[5], (0, 0, -9), min_seek=4, offset_y=0.5)
    lv.pool(0, 1.5, 29, 4)
    lv.hwall(-15, 15, 7, gaps=[(-9, 2.6), (2, 2.6), (10, 2.6)])
    lv.box(-5, 11, T, 7)
    lv.vwall(-15, -4, 6, gaps=[(-10, 2.4)])
    lv.box(-9, -6, 4, T)
    lv.platform_with_ramp(10.5, 11.5, 4, 3.5, "s")
    lv.boosters = ["ignoreWall"]
    lv.teleports = [False]
    L.append(lv)

    # 7: three rooms in a row joined by doors.
    lv = Level(7, 32, 26, PALETTES[6], (0, 0, -8), min_seek=5)
    lv.vwall(-13, 13, -5.5, gaps=[(-6, 2.4), (6, 2.4)])
    lv.vwall(-13, 13, 5.5, gaps=[(-2, 2.4), (8, 2.4)])
    lv.hwall(-16, -5.5, 2, gaps=[(-11, 2.6)])
    lv.hwall(5.5, 16, -4, gaps=[(11, 2.6)])
    lv.box(0, 5, 5, T)
    lv.door(-5.5, -4.8, 90)
    lv.door(5.5, 9.2, 270)
    lv.boosters = ["speed"]
    lv.puddles = [(PAINT[3], 1.2), (PAINT[4], 1.0)]
    L.append(lv)

    # 8: a cross dividing four quadrants, each with a little nook.
    lv = Level(8, 30, 30, PALETTES[7], (0, 0, 0), min_seek=6)
    lv.hwall(-15, -2.5, 0, gaps=[(-9, 2.6)])
    lv.hwall(2.5, 15, 0, gaps=[(9, 2.6)])
    lv.vwall(-15, -2.5, 0, gaps=[(-9, 2.6)])
    lv.vwall(2.5, 15, 0, gaps=[(9, 2.6)])
    for sx in (-1, 1):
        for sz in (-1, 1):
            lv.box(sx * 8, sz * 11, 4, T)
    lv.pool(-9, -9, 4, 4)
    lv.boosters = ["invisibility", "ignoreWall"]
    lv.teleports = [True]
    L.append(lv)

    # 9: a small, dense maze of short walls.
    lv = Level(9, 24, 24, PALETTES[8], (0, 0, -7.5), min_seek=3, duration=25)
    lv.hwall(-12, -2, -3)
    lv.hwall(2, 12, -3)
    lv.hwall(-8, 8, 2, gaps=[(0, 2.4)])
    lv.vwall(2, 12, -4.5, gaps=[(8, 2.4)])
    lv.vwall(2, 12, 4.5, gaps=[(5, 2.4)])
    lv.box(-8.5, 7, 3, T)
    lv.box(8.5, 9, 3, T)
    lv.door(-2, -3, 0)
    lv.puddles = [(PAINT[5], 1.0)]
    lv.n_hiding = 8
    L.append(lv)

    # 10: a big hall with a central block and side alcoves.
    lv = Level(10, 34, 30, PALETTES[9], (0, 0, -10), min_seek=5, duration=35)
    lv.box(0, 3, 8, 5)
    lv.vwall(-15, -3, -10, gaps=[(-9, 2.4)])
    lv.vwall(-15, -3, 10, gaps=[(-9, 2.4)])
    lv.vwall(3, 15, -10, gaps=[(9, 2.4)])
    lv.vwall(3, 15, 10, gaps=[(9, 2.4)])
    lv.hwall(-17, -13, 3)
    lv.hwall(13, 17, 3)
    lv.platform_with_ramp(0, 11.5, 5, 3.5, "w")
    lv.boosters = ["speed", "ignoreWall"]
    lv.teleports = [True]
    lv.puddles = [(PAINT[0], 1.3)]
    lv.n_hiding = 10
    L.append(lv)

    # 11: diagonal walls across an open floor.
    lv = Level(11, 28, 28, PALETTES[10], (0, 0, -9), min_seek=4)
    lv.box(-6, 4, 7, T, 45)
    lv.box(6, 4, 7, T, -45)
    lv.box(-7, -4, 5, T, -45)
    lv.box(7, -4, 5, T, 45)
    lv.box(0, 9, 6, T)
    lv.box(-10, 10, 1.2, 1.2)
    lv.box(10, 10, 1.2, 1.2)
    lv.pool(0, 0, 4, 4, 45)
    lv.boosters = ["invisibility"]
    lv.puddles = [(PAINT[1], 1.1)]
    L.append(lv)

    # 12: two halves joined by gates, water pools on either side.
    lv = Level(12, 32, 28, PALETTES[11], (-8, 0, -6), min_seek=5, offset_y=-0.5)
    lv.vwall(-14, 14, 0, gaps=[(-10, 2.4), (-2, 2.4), (10, 2.4)])
    lv.hwall(-16, -4, 4, gaps=[(-10, 2.4)])
    lv.hwall(4, 16, -3, gaps=[(10, 2.4)])
    lv.pool(8, 6, 6, 5)
    lv.pool(-10, -9, 5, 4)
    lv.door(0, 8.8, 90)
    lv.boosters = ["speed"]
    lv.teleports = [True, False]
    L.append(lv)

    # 13: a ring corridor around a walled centre with four entrances.
    lv = Level(13, 30, 30, PALETTES[12], (0, 0, -11), min_seek=6)
    lv.hwall(-6, 6, 6, gaps=[(0, 2.4)])
    lv.hwall(-6, 6, -6, gaps=[(0, 2.4)])
    lv.vwall(-6, 6, -6, gaps=[(0, 2.4)])
    lv.vwall(-6, 6, 6, gaps=[(0, 2.4)])
    lv.box(-10.5, 10.5, 3, 3)
    lv.box(10.5, 10.5, 3, 3)
    lv.box(-10.5, -6, 3, T)
    lv.box(10.5, -6, 3, T)
    lv.door(-1.2, 6, 0)
    lv.boosters = ["ignoreWall", "invisibility"]
    lv.puddles = [(PAINT[2], 1.2)]
    L.append(lv)

    # 14: an office of small rooms off a central corridor.
    lv = Level(14, 34, 28, PALETTES[13], (0, 0, -1), min_seek=5, duration=35)
    lv.hwall(-17, 17, 3, gaps=[(-12, 2.2), (-3, 2.2), (6, 2.2), (13, 2.2)])
    lv.hwall(-17, 17, -5, gaps=[(-9, 2.2), (0, 2.2), (11, 2.2)])
    for x in (-8, 1, 9):
        lv.vwall(3, 14, x)
    for x in (-4, 6):
        lv.vwall(-14, -5, x)
    lv.door(-10.9, 3, 0)
    lv.door(12.1, -5, 180)
    lv.boosters = ["speed"]
    lv.teleports = [True]
    lv.n_hiding = 10
    L.append(lv)

    # 15: a garden of hedges in rows with a pond.
    lv = Level(15, 30, 30, PALETTES[14], (0, 0, -10), min_seek=4)
    for z in (-4, 2, 8):
        lv.box(-8, z, 7, T)
        lv.box(8, z, 7, T)
    lv.box(0, 11, 4, T)
    lv.pool(0, 3, 4, 8)
    lv.box(-12, -9, T, 3)
    lv.box(12, -9, T, 3)
    lv.boosters = ["invisibility"]
    lv.puddles = [(PAINT[3], 1.4), (PAINT[0], 1.0)]
    L.append(lv)

    # 16: zigzag corridors and a raised lookout.
    lv = Level(16, 32, 32, PALETTES[15], (0, 0, -12), min_seek=6, duration=35, offset_y=0.5)
    lv.hwall(-16, 9, -7, gaps=[(-5, 2.5)])
    lv.hwall(-9, 16, -1, gaps=[(5, 2.5)])
    lv.hwall(-16, 9, 5, gaps=[(-5, 2.5)])
    lv.box(-4, 11, T, 9)
    lv.platform_with_ramp(10, 11.5, 5, 4, "w")
    lv.door(9, -7, 0)
    lv.boosters = ["ignoreWall", "speed"]
    lv.teleports = [False]
    lv.puddles = [(PAINT[4], 1.2)]
    L.append(lv)

    # 17: islands: pools crossing the floor around walled islands.
    lv = Level(17, 32, 30, PALETTES[16], (0, 0, -10), min_seek=5)
    lv.pool(-8, 3, 9, 9)
    lv.pool(8, 3, 9, 9)
    lv.box(-8, 3, 4, T)
    lv.box(-8, 3, T, 4)
    lv.box(8, 3, 4, T)
    lv.box(8, 3, T, 4)
    lv.hwall(-16, 16, 10, gaps=[(-8, 3), (0, 3), (8, 3)])
    lv.box(0, -3, 5, T)
    lv.boosters = ["speed", "invisibility"]
    lv.teleports = [True]
    L.append(lv)

    # 18: a big house: many rooms, narrow doorways.
    lv = Level(18, 36, 32, PALETTES[17], (0, 0, -11.5), min_seek=6, duration=40)
    lv.hwall(-18, 18, -6, gaps=[(-12, 2.2), (-4, 2.6), (4, 2.6), (12, 2.2)])
    lv.hwall(-18, 18, 5, gaps=[(-14, 2.2), (-2, 2.2), (9, 2.2)])
    for x in (-7, 7):
        lv.vwall(-6, 5, x, gaps=[(-0.5, 2.2)])
    for x in (-10, 0, 10):
        lv.vwall(5, 16, x, gaps=[(11, 2.2)])
    lv.box(-12, -11, T, 4)
    lv.box(12, -11, T, 4)
    lv.door(-7, 0.6, 90)
    lv.door(7, -1.6, 270)
    lv.door(0, 12.1, 90)
    lv.boosters = ["invisibility", "ignoreWall", "speed"]
    lv.teleports = [True]
    lv.puddles = [(PAINT[5], 1.2)]
    lv.n_hiding = 11
    lv.n_coins = 10
    L.append(lv)

    # 19: staggered blocks like a city square, with a fountain pool.
    lv = Level(19, 30, 30, PALETTES[18], (0, 0, -9.5), min_seek=5)
    for i, x in enumerate((-9, 0, 9)):
        for j, z in enumerate((-3, 5, 12)):
            if (i, j) in ((1, 0),):
                continue
            off = 1.5 if j % 2 else -1.5
            lv.box(x + off, z, 3.5, 2.2)
    lv.pool(0, -3, 3.5, 3.5)
    lv.boosters = ["ignoreWall"]
    lv.teleports = [True]
    lv.puddles = [(PAINT[1], 1.0), (PAINT[2], 1.0)]
    L.append(lv)

    # 20: the finale: a fortress in the middle, moat, platform and gates.
    lv = Level(20, 36, 36, PALETTES[19], (0, 0, -13.5), min_seek=6, duration=40)
    lv.pool(0, 2, 16, 2.5)
    lv.pool(0, 12.5, 16, 2.5)
    lv.hwall(-6, 6, 4.5, gaps=[(0, 2.4)])
    lv.hwall(-6, 6, 10, gaps=[(-3, 2.2)])
    lv.vwall(4.5, 10, -6, gaps=[])
    lv.vwall(4.5, 10, 6, gaps=[(7.2, 2.2)])
    lv.vwall(-18, -6, -9, gaps=[(-12, 2.4)])
    lv.vwall(-18, -6, 9, gaps=[(-12, 2.4)])
    lv.box(-13, 8, 5, T)
    lv.box(13, 8, 5, T)
    lv.platform_with_ramp(-13.5, 14, 4, 3, "e")
    lv.door(6, 8.3, 90)
    lv.boosters = ["speed", "invisibility", "ignoreWall"]
    lv.teleports = [True, False]
    lv.puddles = [(PAINT[0], 1.3), (PAINT[3], 1.0)]
    lv.n_hiding = 12
    lv.n_coins = 10
    L.append(lv)
    return L


# The difficulty curve, measured with `hideseek --balance`: per level the match length in
# seconds, the catches a Seek match needs, and the radius of the hiders' spawn circle around
# the seeker. A longer match is harder to survive as a hider and easier to win as the
# seeker; more catches make seeking harder; a wider circle gives the hiders a head start
# away from the seeker. Early levels are short, ask few catches and spread the hiders wide.
DIFFICULTY = {
    1: (20, 4, 4.0), 2: (20, 4, 4.0), 3: (20, 3, 3.0), 4: (25, 4, 2.5), 5: (25, 3, 3.0),
    6: (30, 5, 2.5), 7: (30, 5, 3.0), 8: (30, 4, 1.6), 9: (25, 5, 1.6), 10: (35, 5, 2.0),
    11: (30, 5, 1.6), 12: (25, 4, 2.5), 13: (35, 5, 1.2), 14: (25, 3, 2.5), 15: (35, 5, 1.6),
    16: (42, 6, 1.6), 17: (25, 4, 1.6), 18: (35, 5, 1.0), 19: (33, 5, 1.0), 20: (45, 5, 1.6),
}


def main():
    for lv in build():
        lv.duration, lv.min_seek, lv.spawn_radius = DIFFICULTY[lv.number]
        data = lv.to_json()
        path = os.path.join(HERE, f"level_{lv.number:02d}.json")
        with open(path, "w") as f:
            f.write(dumps(data) + "\n")
        print(path, len(data["walls"]), "walls,", len(data["hidingPoints"]), "hiding points")


def dumps(data):
    """JSON with one object per line inside lists, so diffs of a level stay readable."""
    out = ["{"]
    items = list(data.items())
    for n, (k, v) in enumerate(items):
        comma = "," if n + 1 < len(items) else ""
        if isinstance(v, list) and v and isinstance(v[0], (list, dict)):
            out.append(f'  "{k}": [')
            for m, e in enumerate(v):
                out.append("    " + json.dumps(e) + ("," if m + 1 < len(v) else ""))
            out.append("  ]" + comma)
        else:
            out.append(f'  "{k}": {json.dumps(v)}{comma}')
    out.append("}")
    return "\n".join(out)


if __name__ == "__main__":
    main()
