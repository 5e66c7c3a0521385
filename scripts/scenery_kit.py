"""The scenery kit: what makes a level look like a place — road markings, kerbs and verges,
trees, buildings, fences, lamp posts and cones along the road, painted parking bays, the goal
arch, the painted delivery zone, striped forbidden blocks, and hills on the horizon.

Every function returns plain scene-file objects (dicts in the format of content/scenes/*.json)
for the level writer to append to its "objects" list. Scenery is for the eye only: nothing
here has a collider or a trigger, so adding or moving scenery never changes what a level's
task, its physics or its replays do. Placement is deterministic: the same road, seed and
ground give the same scenery, so a level file only changes when its table does.

Conventions: positions are world metres, y up, +z is heading 0 and +x heading 90 (degrees);
a road is its list of corner points [(x, z), ...] from the start to the task, `width` metres
wide. `ground(x, z)` gives the ground's height under a point (default: flat at 0). The
pictures named here are drawn by scripts/make_scenery_pictures.

API (Python 3 standard library only; import with importlib from scripts/):
  road_markings(points, width=8.0, corner_heights=None, widths=None)
      centre dashes, edge lines, kerbs and verges along every straight piece, mitred where
      pieces meet so they follow bends (a curve is many short pieces); with corner_heights
      (one per point) the markings ride a road whose pieces are straight between those
      heights, as the level writer builds them; widths (one per piece) narrows a lane.
  mitres(points), mitred(length, offset, across, ends)
      how much longer a strip along a piece must be at each end to meet the next piece's.
  roadside(points, seed, width=8.0, ground=flat, keep_clear=())
      trees, lamp posts, buildings, fences and a few cones beside the road; nothing is put
      within `width` of any piece of road nor within 6 m of a point in keep_clear [(x, z)].
  road_ends(points, width=8.0, ground=flat)
      the road running on 150 m behind the start, and a paved yard at its end.
  bay_markings(centre, heading, size, name="BayPaint")
      the painted outline of a parking bay (centre (x, y, z) on the ground, size (width,
      length)), a "P" painted in it and a parking sign beside its far end.
  goal_arch(position, heading, width=8.0, name="GoalArch")
      an arch of two posts and a chequered beam over the goal (position on the ground) and
      a chequered line across the road under it.
  delivery_zone(position, heading, size, name="ZonePaint")
      the painted outline and hatching of a loading zone (size (width, length)).
  striped(color="#ffffff")
      a MeshRenderer component with red and white stripes: the look of a forbidden block.
  horizon(centre, radius, seed)
      the ground beyond the level out to the horizon, and hills and a town skyline on it.
  level_scenery(points, seed, width=8.0, ground=flat, corner_heights=None, keep_clear=(),
                widths=None)
      road_markings + roadside + road_ends + horizon, grouped under one "Scenery" object.
  crate(size=0.8, number=None)
      the look of a load as children for its object (in place of its own renderer): a
      plank crate `size` metres a side and, for a numbered load, its number on all four
      sides.
"""
import math
import random

ROAD_WIDTH = 8.0


def flat(x, z):
    return 0.0


def _r(v):
    return round(v, 3)


def _dir(heading):
    a = math.radians(heading)
    return math.sin(a), math.cos(a)


def _heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def look(color, mesh=None, texture=None, scale=None):
    """A MeshRenderer component of one material."""
    material = {"color": color}
    if texture:
        material["texture"] = texture
    if scale:
        material["textureScale"] = [_r(scale[0]), _r(scale[1])]
    fields = {"materials": [material]}
    if mesh is not None:
        fields["mesh"] = mesh
    return {"type": "MeshRenderer", "fields": fields}


def _obj(name, pos, scale=None, euler=None, components=(), children=None):
    o = {"name": name, "position": [_r(v) for v in pos]}
    if euler is not None:
        o["euler"] = [_r(v) for v in euler]
    if scale is not None:
        o["scale"] = [_r(v) for v in scale]
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = children
    return o


def _group(name, children, pos=(0, 0, 0), euler=None):
    return _obj(name, pos, euler=euler, children=children)


# --- the road -------------------------------------------------------------------------------

def mitres(points):
    """For each piece of the road, tan(turn / 2) at its start and at its end, where turn is
    the change of heading at that joint (degrees, a right turn positive; 0 at the road's
    ends). A strip along a piece at `offset` metres right of its middle meets the next
    piece's strip on the joint's mitre line when it is `-offset * tan` longer at that end
    (see mitred): the outside of a bend is lengthened, the inside shortened."""
    headings = [_heading(a, b) for a, b in zip(points, points[1:])]
    turns = [((h1 - h0 + 180) % 360) - 180 for h0, h1 in zip(headings, headings[1:])]
    tans = [math.tan(math.radians(t) / 2) for t in turns]
    return [(tans[k - 1] if k > 0 else 0.0, tans[k] if k < len(tans) else 0.0)
            for k in range(len(headings))]


def mitred(length, offset, across, ends, overlap=0.05):
    """The length of a strip `across` metres wide, `offset` metres right of a piece's
    middle, that fills its piece up to the mitres `ends` (from mitres), and how far its
    centre moves along the piece: (length, shift)."""
    def grow(t):
        return max(-(offset - across / 2) * t, -(offset + across / 2) * t) + overlap
    start, end = grow(ends[0]), grow(ends[1])
    return max(length + start + end, 0.01), (end - start) / 2


def road_markings(points, width=ROAD_WIDTH, corner_heights=None, widths=None):
    """`widths`: one per piece (a narrowing lane), else every piece `width` wide."""
    heights = corner_heights or [0.0] * len(points)
    widths = widths or [width] * (len(points) - 1)
    joints = mitres(points)
    pieces = []
    for k, (a, b) in enumerate(zip(points, points[1:])):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if length < 0.01:
            continue
        half = widths[k] / 2
        heading = _heading(a, b)
        ya, yb = heights[k], heights[k + 1]
        pitch = -math.degrees(math.atan2(yb - ya, length))
        mid = ((a[0] + b[0]) / 2, (ya + yb) / 2, (a[1] + b[1]) / 2)

        def strip(name, x, y, across, high, comp, overlap=0.05):
            # Mitred at both ends, so the strips follow a bend without gaps or overlaps.
            along, shift = mitred(length, x, across, joints[k], overlap)
            return _obj(name, (x, y, shift), (across, high, along), components=[comp])
        # Children in the piece's own frame: x across, z along, y up from the road's top.
        paint = 0.026
        # Dashes: 3 m of paint in every 9 m (the picture repeats along the piece).
        parts = [strip("CentreLine", 0, paint, 0.15, 0.004,
                       look("#f2f2f2", texture="RoadDashes", scale=(length / 9, 1)), 0)]
        for side, label in ((-1, "L"), (1, "R")):
            parts.append(strip("EdgeLine" + label, side * (half - 0.35), paint, 0.2, 0.004,
                               look("#ffffff")))
            parts.append(strip("Kerb" + label, side * (half + 0.15), 0.06, 0.3, 0.16,
                               look("#b4b4ae")))
            parts.append(strip("Verge" + label, side * (half + 1.8), -0.005, 3.0, 0.03,
                               look("#6f8f47")))
        pieces.append(_group("Piece" + str(k + 1), parts, mid, (pitch, heading, 0)))
    return _group("RoadMarkings", pieces)


def _distance_to_road(points, x, z):
    best = 1e9
    for a, b in zip(points, points[1:]):
        ax, az = b[0] - a[0], b[1] - a[1]
        ll = ax * ax + az * az
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - a[0]) * ax + (z - a[1]) * az) / ll))
        best = min(best, math.hypot(x - (a[0] + ax * t), z - (a[1] + az * t)))
    return best


def _clear(points, keep_clear, x, z, margin):
    if _distance_to_road(points, x, z) < margin:
        return False
    return all(math.hypot(x - cx, z - cz) >= 6.0 for cx, cz in keep_clear)


def tree(name, x, y, z, rng):
    height = rng.uniform(4.0, 7.0)
    crown = rng.uniform(2.6, 4.0)
    shade = rng.choice(["#3f6b2a", "#4a7a30", "#355e25", "#567f34"])
    return _group(name, [
        _obj("Trunk", (0, height * 0.3, 0), (0.35, height * 0.3, 0.35),
             components=[look("#5b4128", "cylinder")]),
        _obj("Crown", (0, height * 0.65, 0), (crown, crown * 1.15, crown),
             components=[look(shade, "sphere")]),
    ], (x, y, z))


def lamp_post(name, x, y, z, heading):
    """A street lamp facing the road (its arm reaches over the kerb along `heading`)."""
    return _group(name, [
        _obj("Pole", (0, 3.0, 0), (0.16, 3.0, 0.16), components=[look("#6c7378", "cylinder")]),
        _obj("Arm", (0, 5.9, 0.6), (0.1, 0.1, 1.3), components=[look("#6c7378")]),
        _obj("Lamp", (0, 5.8, 1.2), (0.35, 0.15, 0.6), components=[look("#fff6d0")]),
    ], (x, y, z), (0, heading, 0))


def building(name, x, y, z, heading, rng):
    w, d = rng.uniform(7, 12), rng.uniform(7, 10)
    floors = rng.randint(1, 3)
    h = 3.2 * floors
    wall = rng.choice(["#d9cdb4", "#c9b79c", "#e3dcd0", "#b9a58c", "#cfc6bd"])
    roof = rng.choice(["#8e3b2c", "#6b6b70", "#7a4a32"])
    return _group(name, [
        _obj("Walls", (0, h / 2, 0), (w, h, d),
             components=[look(wall, texture="Windows", scale=(floors + 1, floors + 1))]),
        _obj("Roof", (0, h + 0.25, 0), (w + 0.6, 0.5, d + 0.6), components=[look(roof)]),
        _obj("Door", (0, 1.1, -d / 2 - 0.02), (1.2, 2.2, 0.05), components=[look("#5a3b22")]),
    ], (x, y, z), (0, heading, 0))


def fence(name, x, y, z, heading, length):
    posts = int(length // 3) + 1
    parts = [
        _obj("RailTop", (0, 0.95, 0), (0.06, 0.1, length), components=[look("#c8b58f")]),
        _obj("RailLow", (0, 0.5, 0), (0.06, 0.1, length), components=[look("#c8b58f")]),
    ]
    for i in range(posts):
        parts.append(_obj("Post" + str(i + 1), (0, 0.6, -length / 2 + i * length / (posts - 1)),
                          (0.12, 1.2, 0.12), components=[look("#8a7350")]))
    return _group(name, parts, (x, y, z), (0, heading, 0))


def cone(name, x, y, z):
    return _group(name, [
        _obj("Body", (0, 0.35, 0), (0.3, 0.35, 0.3), components=[look("#ff6a10", "cylinder")]),
        _obj("Band", (0, 0.45, 0), (0.32, 0.06, 0.32), components=[look("#ffffff", "cylinder")]),
        _obj("Foot", (0, 0.03, 0), (0.5, 0.06, 0.5), components=[look("#222222")]),
    ], (x, y, z))


def roadside(points, seed, width=ROAD_WIDTH, ground=flat, keep_clear=()):
    rng = random.Random(seed)
    half = width / 2
    out = []
    # The yard beyond the road's end stays clear as well.
    (px, pz), (ex, ez) = points[-2], points[-1]
    ux, uz = _dir(_heading((px, pz), (ex, ez)))
    keep_clear = list(keep_clear) + [(ex + ux * (8 + 6 * i), ez + uz * (8 + 6 * i)) for i in (-1, 0, 1)]
    keep_clear += [(ex + ux * 8 + uz * s, ez + uz * 8 - ux * s) for s in (-10, 10)]
    n_tree = n_lamp = n_house = n_fence = 0
    for k, (a, b) in enumerate(zip(points, points[1:])):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if length < 1:
            continue
        heading = _heading(a, b)
        dx, dz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
        rx, rz = dz, -dx  # to the right of the direction of travel

        def at(s, off):
            return a[0] + dx * s + rx * off, a[1] + dz * s + rz * off

        # Trees on both sides, a loose row every 10-16 m.
        for side in (-1, 1):
            s = rng.uniform(2, 8)
            while s < length:
                off = side * (half + rng.uniform(5.5, 13))
                x, z = at(s, off)
                if _clear(points, keep_clear, x, z, half + 4.5):
                    n_tree += 1
                    out.append(tree("Tree" + str(n_tree), x, ground(x, z), z, rng))
                s += rng.uniform(10, 16)
        # Lamp posts on the right, every 28 m, their arms over the road.
        s = 6.0
        while s < length - 3:
            x, z = at(s, half + 1.2)
            if _clear(points, keep_clear, x, z, half + 0.9):
                n_lamp += 1
                out.append(lamp_post("Lamp" + str(n_lamp), x, ground(x, z), z, heading - 90))
            s += 28
        # Now and then a house set back from the road, facing it, and a fence before it.
        if length > 25 and rng.random() < 0.75:
            side = rng.choice((-1, 1))
            s = rng.uniform(8, length - 8)
            x, z = at(s, side * (half + 19))
            if _clear(points, keep_clear, x, z, half + 14):
                n_house += 1
                out.append(building("House" + str(n_house), x, ground(x, z), z,
                                    heading + (90 if side > 0 else -90), rng))
                fx, fz = at(s, side * (half + 11))
                if _clear(points, keep_clear, fx, fz, half + 8):
                    n_fence += 1
                    out.append(fence("Fence" + str(n_fence), fx, ground(fx, fz), fz, heading, 14))
    return _group("Roadside", out)


def road_ends(points, width=ROAD_WIDTH, ground=flat):
    """The road goes on behind the start (where the truck came from) and ends in a yard."""
    (ax, az), (bx, bz) = points[0], points[1]
    h0 = _heading((ax, az), (bx, bz))
    dx, dz = _dir(h0)
    back = 150.0
    mx, mz = ax - dx * (back / 2 + width / 2), az - dz * (back / 2 + width / 2)
    y0 = ground(ax, az)
    behind = _group("RoadBehind", [
        _obj("Asphalt", (0, 0.01, 0), (width, 0.01, back), components=[look("#3c3c3c")]),
        _obj("CentreLine", (0, 0.026, 0), (0.15, 0.004, back),
             components=[look("#f2f2f2", texture="RoadDashes", scale=(back / 9, 1))]),
        _obj("EdgeLineL", (-width / 2 + 0.35, 0.026, 0), (0.2, 0.004, back), components=[look("#ffffff")]),
        _obj("EdgeLineR", (width / 2 - 0.35, 0.026, 0), (0.2, 0.004, back), components=[look("#ffffff")]),
    ], (mx, y0, mz), (0, h0, 0))
    (px, pz), (ex, ez) = points[-2], points[-1]
    h1 = _heading((px, pz), (ex, ez))
    dx, dz = _dir(h1)
    yx, yz = ex + dx * 8, ez + dz * 8
    yy = ground(ex, ez)
    yard = _group("Yard", [
        _obj("Paving", (0, 0.008, 0), (26, 0.01, 16), components=[look("#8c8a84")]),
        _obj("WallBack", (0, 1.0, 8.3), (26, 2.0, 0.4), components=[look("#a09688", texture="Bricks", scale=(13, 1))]),
        _obj("Shed", (-8, 2.2, 4), (8, 4.4, 6), components=[look("#7d8c99", texture="Cladding", scale=(4, 1))]),
        _obj("ShedRoof", (-8, 4.55, 4), (8.6, 0.3, 6.6), components=[look("#4d565e")]),
    ] + [cone("Cone" + str(i + 1), 7 + (i % 2) * 1.2, 0, 5 - i * 1.4) for i in range(4)],
        (yx, yy, yz), (0, h1, 0))
    return _group("RoadEnds", [behind, yard])


# --- the task's paint -----------------------------------------------------------------------

def bay_markings(centre, heading, size, name="BayPaint"):
    x, y, z = centre
    w, length = size
    line, paint = 0.15, 0.03
    parts = [
        _obj("SideL", (-w / 2, paint, 0), (line, 0.004, length + line), components=[look("#ffffff")]),
        _obj("SideR", (w / 2, paint, 0), (line, 0.004, length + line), components=[look("#ffffff")]),
        _obj("Head", (0, paint, length / 2), (w + line, 0.004, line), components=[look("#ffffff")]),
        # The "P" lies on the ground reading towards a driver coming in; 2 m tall.
        {"name": "Letter", "position": [0, paint + 0.01, _r(-length / 2 + 1.8)],
         "euler": [90, 0, 0],
         "components": [{"type": "TextMesh", "fields": {
             "text": "P", "characterSize": _r(min(2.4, w * 0.7)), "color": "#ffffff"}}]},
        # A blue parking sign beside the far end, standing high enough to read over the rig.
        _group("Sign", [
            _obj("Pole", (0, 1.5, 0), (0.08, 1.5, 0.08), components=[look("#9aa0a6", "cylinder")]),
            _obj("Plate", (0, 3.3, 0), (1.2, 1.2, 0.08), components=[look("#1f5fbf")]),
            {"name": "Letter", "position": [0, 3.25, -0.06], "components": [{
                "type": "TextMesh", "fields": {"text": "P", "characterSize": 1.0,
                                               "color": "#ffffff"}}]},
        ], (w / 2 + 1.2, 0, length / 2 - 0.5), (0, 0, 0)),
    ]
    return _group(name, parts, (x, y, z), (0, heading, 0))


def goal_arch(position, heading, width=ROAD_WIDTH, name="GoalArch"):
    x, y, z = position
    span = width / 2 + 0.9
    parts = [
        _obj("PostL", (-span, 2.8, 0), (0.5, 5.6, 0.5), components=[look("#e8e8e8")]),
        _obj("PostR", (span, 2.8, 0), (0.5, 5.6, 0.5), components=[look("#e8e8e8")]),
        _obj("Beam", (0, 5.9, 0), (2 * span + 0.5, 1.2, 0.3),
             components=[look("#ffffff", texture="Chequer", scale=(10, 2))]),
        _obj("Line", (0, 0.03, 0), (width, 0.004, 1.0),
             components=[look("#ffffff", texture="Chequer", scale=(2, 16))]),
    ]
    return _group(name, parts, (x, y, z), (0, heading, 0))


def delivery_zone(position, heading, size, name="ZonePaint"):
    x, y, z = position
    w, length = size
    line, paint = 0.25, 0.03
    parts = [
        _obj("Hatch", (0, paint - 0.005, 0), (w, 0.004, length),
             components=[look("#ffffffd0", texture="Hatch", scale=(length / 2, w / 2))]),
        _obj("SideL", (-w / 2, paint, 0), (line, 0.004, length), components=[look("#f4c400")]),
        _obj("SideR", (w / 2, paint, 0), (line, 0.004, length), components=[look("#f4c400")]),
        _obj("Head", (0, paint, length / 2), (w + line, 0.004, line), components=[look("#f4c400")]),
        _obj("Tail", (0, paint, -length / 2), (w + line, 0.004, line), components=[look("#f4c400")]),
    ]
    return _group(name, parts, (x, y, z), (0, heading, 0))


def crate(size=0.8, number=None):
    parts = [_obj("Crate", (0, 0, 0), (size, size, size),
                  components=[look("#ffffff", texture="Tahta")])]
    if number is not None:
        half = size / 2 + 0.005
        # Each text faces away from the crate's middle (a text mesh faces its -z).
        for name, pos, yaw in (("Back", (0, 0, -half), 0), ("Front", (0, 0, half), 180),
                               ("Left", (-half, 0, 0), 90), ("Right", (half, 0, 0), -90)):
            parts.append({"name": "Number" + name, "position": [_r(v) for v in pos],
                          "euler": [0, yaw, 0], "components": [{"type": "TextMesh", "fields": {
                              "text": str(number), "characterSize": _r(size * 0.6),
                              "color": "#1e1e1e"}}]})
    return parts


def striped(color="#ffffff"):
    return look(color, texture="Stripes", scale=(2, 8))


# --- far away -------------------------------------------------------------------------------

def horizon(centre, radius, seed):
    rng = random.Random(seed * 7919 + 1)
    cx, cz = centre
    parts = [
        # Ground out to the fog, a little below the level's own terrain.
        _obj("FarGround", (cx, -0.25, cz), (200, 1, 200), components=[look("#587a38", "plane")]),
    ]
    for i in range(10):
        a = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / 10
        d = radius + rng.uniform(120, 260)
        s = rng.uniform(140, 260)
        parts.append(_obj("Hill" + str(i + 1), (cx + math.sin(a) * d, -s * 0.12, cz + math.cos(a) * d),
                          (s, s * rng.uniform(0.35, 0.55), s * rng.uniform(0.7, 1.0)),
                          components=[look(rng.choice(["#4f6e3c", "#5b7a46", "#486437"]), "sphere")]))
    # A town skyline on one side: a few tall blocks.
    a = rng.uniform(0, 2 * math.pi)
    for i in range(7):
        t = a + (i - 3) * 0.07
        d = radius + 180 + rng.uniform(-20, 20)
        h = rng.uniform(18, 45)
        parts.append(_obj("Tower" + str(i + 1), (cx + math.sin(t) * d, h / 2, cz + math.cos(t) * d),
                          (rng.uniform(12, 20), h, rng.uniform(12, 20)),
                          components=[look(rng.choice(["#9aa3ad", "#b0aba2", "#8c96a0"]),
                                           texture="Windows", scale=(h / 4, h / 4))]))
    return _group("Horizon", parts)


def level_scenery(points, seed, width=ROAD_WIDTH, ground=flat, corner_heights=None, keep_clear=(),
                  widths=None):
    xs = [p[0] for p in points]
    zs = [p[1] for p in points]
    centre = ((min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2)
    radius = max(max(xs) - min(xs), max(zs) - min(zs)) / 2 + 40
    return _group("Scenery", [
        road_markings(points, width, corner_heights, widths),
        roadside(points, seed, width, ground, keep_clear),
        road_ends(points, width, ground),
        horizon(centre, radius, seed),
    ])
