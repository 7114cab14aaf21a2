# The overlord's towers as models: each race's body standing on its plinth
# (the orcs' timber den under a hide roof, the undead's slate crypt with its
# green-lit door, the demons' stepped obsidian temple with its brazier),
# grown with its tier, with the standard of the upgraded towers and the
# ornament of its branch, after its row of the looks below. Run by
# render.py inside Blender.
#
# The model's unit is one design unit; the tower's foot, the middle of its
# plinth, stands on the origin, its front towards the camera (-Y).
import math

from mathutils import Vector

from shapes import FIRE, FIRE_HEART, ball, box, cone, flame, glow, joint, material, rod, torus

# The tables the pictures are made from besides the render step's own files.
INPUTS = []

# The foot stands on the frame's anchor column, TOWER_FOOT_ROOM (10) units
# above its bottom edge: 33 units below the anchor, the middle of the site.
FOOT_LIFT = -33.0

# Each tier is built this much larger than the one below.
TIER_GROWTH = 1.085
# The catapult, an engine and not a house, is built larger again to stand as
# large as the other towers of its tier.
CATAPULT_SCALE = 1.1
# How far each body's plinth reaches towards the viewer from its middle. The
# frame leaves 10 units under the foot, so a body stands back from the foot
# by all but 12 units of it, grown with its tier.
FRONT = {"Orcs": 23.0, "Undead": 21.0, "Demons": 23.5, "Catapult": 18.5}
FRONT_ROOM = 12.0

GOLD = 0xF0C040
BONE = 0xE8D8B0
IRON = 0x4A4C52
WOOD = 0x7A5030
ICE = 0xA8E0FF
GREEN_LIGHT = 0x7CF0A0
# The banners of the upgraded towers, by race.
CLOTH = {"Orcs": 0xA23A1C, "Undead": 0x2A6A50, "Demons": 0xB01E26}


# The towers, one row per picture: its race (the body), its tier (its size,
# and from the second tier on a standard whose banner bears one pip per
# tier), its branch's ornament, so that two towers never share a picture,
# and whether it is the second step of its branch.
LOOKS = {
    "TOWER_Den": ("Orcs", 1, "None"),
    "TOWER_Den_2": ("Orcs", 2, "None"),
    "TOWER_SnipersDen": ("Orcs", 3, "Snipers"),
    "TOWER_BallistaDen": ("Orcs", 3, "Ballista"),
    "TOWER_SnipersDen2": ("Orcs", 4, "Snipers", True),
    "TOWER_BallistaDen2": ("Orcs", 4, "Ballista", True),
    "TOWER_CatapultDenBase": ("Orcs", 5, "Catapult"),
    "TOWER_BunkerDen": ("Orcs", 5, "Bunker"),
    "TOWER_RocketDen": ("Orcs", 5, "Rocket"),
    "TOWER_Crypt": ("Undead", 1, "None"),
    "TOWER_Crypt_2": ("Undead", 2, "None"),
    "TOWER_ChillingCrypt": ("Undead", 3, "Chilling"),
    "TOWER_DreadfulCrypt": ("Undead", 3, "Dreadful"),
    "TOWER_ChillingCrypt2": ("Undead", 4, "Chilling", True),
    "TOWER_DreadfulCrypt2": ("Undead", 4, "Dreadful", True),
    "TOWER_EnergyCrypt": ("Undead", 5, "Energy"),
    "TOWER_IceCrypt": ("Undead", 5, "Ice"),
    "TOWER_CryptOfSplittingSouls": ("Undead", 5, "Souls"),
    "TOWER_Temple_1R": ("Demons", 1, "None"),
    "TOWER_Temple_2_1R": ("Demons", 2, "None"),
    "TOWER_TempleOfManyEyes": ("Demons", 3, "ManyEyes"),
    "TOWER_TempleOfInferno_1R": ("Demons", 3, "Inferno"),
    "TOWER_TempleOfManyEyes2": ("Demons", 4, "ManyEyes", True),
    "TOWER_TempleOfInferno2_1R": ("Demons", 4, "Inferno", True),
    "TOWER_TempleOfIfrit": ("Demons", 5, "Ifrit"),
    "TOWER_TempleOfBeholder": ("Demons", 5, "Beholder"),
    "TOWER_TempleOfBlackSun_1R": ("Demons", 5, "BlackSun"),
}


def read_looks(_root):
    return {
        art_id: {"race": row[0], "tier": row[1], "ornament": row[2], "second": len(row) > 3 and row[3]}
        for art_id, row in LOOKS.items()
    }


def shadow(art_id, looks):
    """The soft shadow laid under the picture: its half width and depth, in
    design units."""
    look = looks[art_id]
    scale = TIER_GROWTH ** (look["tier"] - 1)
    if look["ornament"] == "Catapult":
        return (28 * scale * CATAPULT_SCALE, 7 * scale * CATAPULT_SCALE)
    return (24 * scale, 6 * scale)

# ---------------------------------------------------------------- parts




def eye(parent, centre, radius, iris=0xC02020, facing=(0, -1, 0.55)):
    """An eyeball looking out towards the viewer."""
    ball(parent, centre, (radius,) * 3, material(0xF4E8C8, 0.3))
    look = Vector(facing).normalized()
    at = Vector(centre) + look * radius * 0.78
    ball(parent, at, (radius * 0.55, radius * 0.55, radius * 0.55), material(iris, 0.3, 0.0, 1.5), segments=16)
    ball(parent, Vector(centre) + look * radius * 0.98, (radius * 0.25,) * 3, material(0x100404, 0.2),
         segments=12)


def ring_of(parent, count, radius, z, make, phase=0.0):
    for i in range(count):
        a = phase + 2 * math.pi * i / count
        make(parent, (math.cos(a) * radius, math.sin(a) * radius, z), a)


# ---------------------------------------------------------------- bodies
#
# Each body returns the height of its top and the half width of its eaves.


def orc_den(parent, trimmed, roof):
    earth = material(0x5A3A22, 0.9)
    cone(parent, (0, 0, 0), (0, 0, 2.6), 23, 21.5, earth, 32)
    ring_of(parent, 14, 21.2, 2.2, lambda p, at, a: ball(p, at, (2.4, 2.4, 1.8), material(0x8A8478, 0.8), segments=10))
    # The timber wall: upright logs round a core.
    cone(parent, (0, 0, 2.4), (0, 0, 22), 15.2, 14.0, material(0x8A5A28, 0.8), 24)
    for i in range(18):
        a = 2 * math.pi * i / 18
        shade = 0xA8702E if i % 2 else 0x946028
        r0, r1 = 15.6, 14.4
        rod(parent, (math.cos(a) * r0, math.sin(a) * r0, 2.4), (math.cos(a) * r1, math.sin(a) * r1, 23.5), 1.45,
            material(shade, 0.85), 8)
    # A band round the wall, bone from the second tier on, and the door.
    torus(parent, (0, 0, 13.5), 15.3, 1.1, material(BONE if trimmed else 0x6A4028, 0.6))
    box(parent, (0, -15.2, 6.4), (8.5, 3.0, 8.4), material(0x1A0E06, 0.9))
    rod(parent, (0, -15.2, 10.6), (0, -16.8, 10.6), 4.25, material(0x1A0E06, 0.9), 16)
    for side in (-1, 1):
        rod(parent, (side * 4.9, -16.2, 2.4), (side * 4.9, -16.2, 13.5), 0.9, material(0x5A3A1A, 0.8), 8)
    # The hide roof in rust, stitched, its poles through the top.
    cone(parent, (0, 0, 21.0), (0, 0, 47.0), 21.5, 1.2, roof or material(0x8A3A1E, 0.85), 28)
    if trimmed:
        # The upgraded den's roof is capped in pale hide, bound with bone.
        cone(parent, (0, 0, 37.0), (0, 0, 47.4), 8.6, 1.2, material(0xD8B088, 0.8), 28)
        torus(parent, (0, 0, 37.0), 8.6, 0.9, material(BONE, 0.5))
    for i in range(6):
        a = 2 * math.pi * (i + 0.5) / 6 - math.pi / 2
        rod(parent, (math.cos(a) * 21.2, math.sin(a) * 21.2, 21.2), (0, 0, 47.0), 0.45, material(0xD8B088, 0.7), 6)
    torus(parent, (0, 0, 21.4), 21.0, 1.3, material(0x5A2412, 0.9))
    for a in (0.3, 2.3, 4.3):
        rod(parent, (math.cos(a) * 1.5, math.sin(a) * 1.5, 42), (math.cos(a) * 4.5, math.sin(a) * 4.5, 54), 0.7,
            material(WOOD, 0.8), 8)
    # Bone tusks at the eaves.
    for side in (-1, 1):
        points = [(side * 17.5, -6, 22.5), (side * 23, -8, 25), (side * 26, -9, 30), (side * 26.5, -9, 35.5)]
        for (p0, p1), r in zip(zip(points, points[1:]), (1.9, 1.4, 0.9)):
            cone(parent, p0, p1, r, r * 0.7, material(BONE, 0.4), 12)
    return 54.0, 21.5


def undead_crypt(parent, trimmed, roof):
    slab = material(0x9A90A8, 0.75)
    box(parent, (0, 0, 1.4), (46, 42, 2.8), slab, bevel=0.8)
    stone = material(0x6A7280, 0.8)
    box(parent, (0, 0, 17.0), (32, 28, 29), stone, bevel=1.0)
    # Courses of stone: darker joints round the walls.
    for z in (8.0, 14.5, 21.0, 27.5):
        box(parent, (0, 0, z), (32.4, 28.4, 0.6), material(0x3E444C, 0.9))
    # Buttresses at the corners, stepping in as they rise.
    for sx in (-1, 1):
        for sy in (-1, 1):
            box(parent, (sx * 16.5, sy * 14.5, 9.0), (6.5, 6.5, 13), material(0x525A66, 0.8), bevel=0.8)
            box(parent, (sx * 16.0, sy * 14.0, 18.5), (5.0, 5.0, 6), material(0x525A66, 0.8), bevel=0.6)
    # The eaves in bone, and the slate roof over them.
    box(parent, (0, 0, 31.9), (38, 34, 2.4), material(0xD8D0B8, 0.6), bevel=0.5)
    roof = cone(parent, (0, 0, 33.0), (0, 0, 56.0), 27.5, 1.0, roof or material(0x4A4258, 0.55), 4)
    roof.rotation_euler = (0, 0, math.pi / 4)
    roof.scale = (1.0, 0.9, 1.0)
    rod(parent, (0, 0, 55), (0, 0, 60), 0.8, material(IRON, 0.4, 0.7), 8)
    ball(parent, (0, 0, 60.5), (1.4, 1.4, 1.4), material(0xD8D0B8, 0.5), segments=12)
    # The cold green door, an arch, its light spilling on the step.
    box(parent, (0, -14.2, 11.0), (10, 1.2, 13), glow(GREEN_LIGHT, 1.4))
    rod(parent, (0, -14.0, 17.5), (0, -14.9, 17.5), 5.0, glow(GREEN_LIGHT, 1.4), 20)
    box(parent, (0, -14.8, 3.6), (12, 2.4, 1.6), material(0xD8D0B8, 0.6))
    for side in (-1, 1):
        box(parent, (side * 6.0, -14.6, 11.5), (2.0, 1.6, 16), material(0xD8D0B8, 0.6))
    if trimmed:
        # Lanterns of the same light either side of the door.
        for side in (-1, 1):
            ball(parent, (side * 11, -15.0, 21), (1.6, 1.6, 2.0), glow(GREEN_LIGHT, 1.4), segments=12)
    return 60.0, 22.0


def demon_temple(parent, trimmed, roof):
    obsidian = material(0x2A1A22, 0.25, 0.2)
    slab = cone(parent, (0, 0, 0), (0, 0, 2.4), 25, 24, material(0x1E1418, 0.4), 8)
    slab.rotation_euler = (0, 0, math.pi / 8)
    torus(parent, (0, 0, 2.5), 20.5, 0.7, glow(FIRE, 1.4))
    trim = material(GOLD, 0.3, 0.8) if trimmed else glow(0xB01E26, 1.2)
    for i, (w, top) in enumerate(((44, 38), (36, 30), (26, 21))):
        z = 2.4 + 12.0 * i
        step = cone(parent, (0, 0, z), (0, 0, z + 12.0), w / 2 * math.sqrt(2), top / 2 * math.sqrt(2), obsidian, 4)
        step.rotation_euler = (0, 0, math.pi / 4)
        step.scale = (1.0, 0.86, 1.0)
        box(parent, (0, 0, z + 9.2), ((w + top) / 2 * 0.93, (w + top) / 2 * 0.81, 1.6), trim)
    # The door glows with fire.
    box(parent, (0, -17.5, 7.0), (8.0, 2.0, 9.5), glow(FIRE, 1.4))
    rod(parent, (0, -17.4, 11.5), (0, -18.6, 11.5), 4.0, glow(FIRE_HEART, 1.4), 16)
    # The brazier on a short pedestal on top, its coals glowing: the
    # tower's beam leaves from them, and its upgrade arrow stands over them,
    # clear of fire.
    rod(parent, (0, 0, 38.4), (0, 0, 42.4), 5.0, material(0x8E1E22, 0.35, 0.4), 16)
    cone(parent, (0, 0, 42.4), (0, 0, 48.0), 7.0, 10.0, material(0x8E1E22, 0.35, 0.4), 16)
    torus(parent, (0, 0, 48.0), 9.6, 0.9, material(GOLD, 0.3, 0.8))
    ball(parent, (0, 0, 48.0), (8.4, 8.4, 2.6), glow(FIRE, 1.4), segments=20)
    ball(parent, (0, -1.0, 49.2), (4.5, 4.5, 1.8), glow(FIRE_HEART, 1.4), segments=16)
    return 61.0, 15.0


BODIES = {"Orcs": orc_den, "Undead": undead_crypt, "Demons": demon_temple}
# The branches that roof their tower in a material of their own: the
# bunker in iron plate, the chilling and ice crypts in frost, the dreadful
# crypt in black slate.
ROOFS = {"Bunker": (0x5A5C64, 0.4, 0.7), "Chilling": (0xA8C8E0, 0.3), "Ice": (0x8AB8E0, 0.2),
         "Dreadful": (0x241C2C, 0.5)}


def standard(parent, look, top, half):
    """The banner of an upgraded tower, planted behind the roof on its right:
    the longer the higher the tier, one gold pip on it per tier."""
    grown = look["tier"] - 2
    x, y = half * 0.5 + 2, 6.0
    pole_top = top + 2 + 2 * grown
    rod(parent, (x, y, top * 0.45), (x, y, pole_top), 0.8, material(0xC09060, 0.6), 8)
    ball(parent, (x, y, pole_top + 0.8), (1.4, 1.4, 1.4), material(GOLD, 0.3, 0.8), segments=12)
    width, height = 13 + 2.5 * grown, 15 + 4.5 * grown
    cloth = material(CLOTH[look["race"]], 0.75)
    # The banner, a little turned to the viewer, its tail cut in two.
    flag = joint(parent, (x, y, pole_top - 1.0), (0, 0, math.radians(-20)))
    box(flag, (width / 2, 0, -height * 0.42), (width, 0.7, height * 0.84), cloth)
    for side in (0.25, 0.75):
        box(flag, (width * side, 0, -height * 0.9), (width * 0.4, 0.7, height * 0.14), cloth)
    for i in range(look["tier"]):
        z = -2.5 - (height * 0.84 - 4) / look["tier"] * (i + 0.5)
        ball(flag, (width * 0.4, -0.8, z), (1.5, 0.7, 1.5), material(GOLD, 0.3, 0.8), segments=12)


# ---------------------------------------------------------------- ornaments


def ornament(parent, look, top, half):
    kind = look["ornament"]
    ice = material(ICE, 0.1, 0.0, 0.4)
    if kind == "Snipers":
        # A crow's nest on a pole, the lookout's platform.
        rod(parent, (0, 0, top - 10), (0, 0, top + 14), 1.0, material(WOOD, 0.8), 8)
        cone(parent, (0, 0, top + 12), (0, 0, top + 14), 5.0, 7.0, material(0x8A5A28, 0.8), 16)
        torus(parent, (0, 0, top + 16.5), 6.6, 0.5, material(WOOD, 0.8))
        for i in range(8):
            a = 2 * math.pi * i / 8
            rod(parent, (math.cos(a) * 6.6, math.sin(a) * 6.6, top + 14), (math.cos(a) * 6.6, math.sin(a) * 6.6, top + 16.5),
                0.4, material(WOOD, 0.8), 6)
        cone(parent, (0, 0, top + 21), (0, 0, top + 27), 5.5, 0.6, material(0x8A3A1E, 0.85), 12)
        rod(parent, (0, 0, top + 16.5), (0, 0, top + 21), 0.6, material(WOOD, 0.8), 6)
    elif kind == "Ballista":
        # A crossbow's bow across the roof.
        bow = joint(parent, (0, -8, top - 22), (math.radians(-15), 0, 0))
        points = [(-27 + 54 * i / 8, 0, 4.0 * math.sin(math.pi * i / 8)) for i in range(9)]
        for p0, p1 in zip(points, points[1:]):
            rod(bow, p0, p1, 1.3, material(BONE, 0.4), 8)
        rod(bow, points[0], (0, -5, 0), 0.3, material(0x302010, 0.8), 6)
        rod(bow, points[-1], (0, -5, 0), 0.3, material(0x302010, 0.8), 6)
        box(bow, (0, -4, 1.0), (3, 14, 2.5), material(WOOD, 0.8))
    elif kind == "Catapult":
        pass
    elif kind == "Bunker":
        # Iron plates riveted all round the wall, a dark slit under the eaves.
        for i in range(10):
            a = 2 * math.pi * i / 10 + math.pi / 10
            box(parent, (math.cos(a) * 16.2, math.sin(a) * 16.2, 12.0), (1.4, 8.6, 15.5), material(IRON, 0.45, 0.7),
                rotation=(0, 0, a), bevel=0.4)
            for z in (6.0, 18.0):
                ball(parent, (math.cos(a) * 17.0, math.sin(a) * 17.0, z), (0.7, 0.7, 0.7), material(0xB0B4BC, 0.3, 0.9),
                     segments=8)
        box(parent, (0, -17.4, 18.5), (14, 1.2, 2.2), material(0x0A0604, 0.9))
        torus(parent, (0, 0, 22.5), 20.5, 1.6, material(IRON, 0.45, 0.7))
    elif kind == "Rocket":
        # Rockets racked on both sides.
        for side in (-1, 1):
            box(parent, (side * 21, 0, 13), (4, 10, 22), material(WOOD, 0.8), bevel=0.5)
            for j, dy in enumerate((-4.5, 0.0, 4.5)):
                bottom = (side * 22.5, dy, 14 + j % 2 * 2)
                rod(parent, bottom, (side * 22.5, dy, 27 + j % 2 * 2), 1.5, material(0xB02818, 0.5), 10)
                cone(parent, (side * 22.5, dy, 27 + j % 2 * 2), (side * 22.5, dy, 32 + j % 2 * 2), 1.9, 0.2,
                     material(IRON, 0.4, 0.7), 10)
        # And the great one on its ramp over the roof, striped, aimed high.
        tail, head = Vector((-6, 2, top - 14)), Vector((7, -3, top + 4))
        rod(parent, tail, head, 2.6, material(0xC83020, 0.45), 12)
        rod(parent, tail.lerp(head, 0.55), tail.lerp(head, 0.68), 2.75, material(0xF0D8A0, 0.5), 12)
        cone(parent, head, head + (head - tail).normalized() * 6, 2.8, 0.3, material(IRON, 0.4, 0.7), 12)
        for k in range(3):
            a = 2 * math.pi * k / 3
            fin = tail + Vector((math.cos(a) * 2.6, math.sin(a) * 2.6, 0))
            cone(parent, fin, fin + (head - tail).normalized() * 5, 2.0, 0.3, material(0xF0C040, 0.4), 4)
    elif kind == "Chilling":
        # Frost spikes on the roof's shoulders and its eaves' corners.
        for sx in (-1, 1):
            for sy in (-1, 1):
                base = Vector((sx * 17, sy * 15, 33))
                cone(parent, base, base + Vector((sx * 3, sy * 2, 11)), 2.2, 0.2, ice, 6)
            cone(parent, (sx * 9, -10, 42), (sx * 12, -13, 52), 1.8, 0.2, ice, 6)
        cone(parent, (0, -12, 38), (0, -15, 47), 1.8, 0.2, ice, 6)
    elif kind == "Dreadful":
        # A horned skull on the roof's front.
        skull = joint(parent, (0, -12, 43), (math.radians(-25), 0, 0))
        bone = material(BONE, 0.5)
        ball(skull, (0, 0, 0), (6.0, 5.4, 5.4), bone)
        ball(skull, (0, -2.0, -4.0), (3.8, 3.4, 2.6), bone)
        for side in (-1, 1):
            ball(skull, (side * 2.2, -4.6, 0.4), (1.5, 0.8, 1.7), glow(GREEN_LIGHT, 1.4), segments=12)
            points = [(side * 5, 0, 2), (side * 10, 0.5, 5), (side * 12.5, 1, 10), (side * 11.5, 1, 14)]
            for (p0, p1), r in zip(zip(points, points[1:]), (1.9, 1.3, 0.8)):
                cone(skull, p0, p1, r, r * 0.7, bone, 10)
    elif kind == "Energy":
        # An orb of green lightning above the spire.
        rod(parent, (0, 0, top - 2), (0, 0, top + 4), 1.0, material(IRON, 0.4, 0.7), 8)
        ball(parent, (0, 0, top + 9), (6.0, 6.0, 6.0), glow(GREEN_LIGHT, 1.4))
        for i in range(6):
            a = 2 * math.pi * i / 6 + 0.3
            p = Vector((math.cos(a) * 6, math.sin(a) * 6, top + 9 + (i % 3 - 1) * 3))
            q = p + Vector((math.cos(a + 0.6) * 6, math.sin(a + 0.6) * 6, (i % 2) * 4 - 2))
            rod(parent, p, q, 0.5, glow(0xD0FFE0, 1.4), 6)
    elif kind == "Ice":
        # A great blue crystal crowning the crypt, smaller ones at the eaves.
        cone(parent, (0, 0, top - 8), (0, 0, top + 2), 6.5, 7.5, ice, 6)
        cone(parent, (0, 0, top + 2), (0, 0, top + 16), 7.5, 0.5, ice, 6)
        for sx in (-1, 1):
            for sy in (-1, 1):
                base = Vector((sx * 17, sy * 15, 33))
                cone(parent, base, base + Vector((sx * 2, sy * 1, 9)), 2.6, 0.2, ice, 6)
    elif kind == "Souls":
        # Wisps of souls circling the roof.
        for i in range(5):
            a = 2 * math.pi * i / 5 + 0.4
            centre = Vector((math.cos(a) * 20, math.sin(a) * 17, 44 + 5 * math.sin(a * 2)))
            ball(parent, centre, (2.6, 2.6, 3.4), glow(0xD8FFE8, 1.4), segments=14)
            tail = centre + Vector((-math.sin(a) * 5, math.cos(a) * 5, -3))
            cone(parent, centre, tail, 2.2, 0.3, glow(GREEN_LIGHT, 1.4), 10)
    elif kind == "ManyEyes":
        # Eyes open in every step's face.
        for i, (count, w) in enumerate(((3, 40), (2, 32), (1, 22))):
            y = -(w / 2) * 0.86 - 0.5
            for j in range(count):
                x = (j - (count - 1) / 2) * 11
                eye(parent, (x, y, 2.4 + 12 * i + 5.0), 3.0)
    elif kind == "Inferno":
        # Fire pouring from the temple's shoulders.
        for i, w in enumerate((38, 30)):
            for side in (-1, 1):
                flame(parent, (side * w / 2 * 0.92, -w / 2 * 0.6, 14.4 + 12 * i), 12.0 - 2 * i, 7.0, lean=side * 2.5)
    elif kind == "Ifrit":
        # A crowned face of fire over the brazier.
        flame(parent, (0, 0, 44), 26.0, 20.0)
        for side in (-1, 1):
            ball(parent, (side * 3.0, -8.2, 53), (1.6, 0.6, 1.0), material(0x2A0A04, 0.6), segments=10)
        box(parent, (0, -8.0, 49.5), (5.0, 0.6, 1.0), material(0x2A0A04, 0.6))
        torus(parent, (0, 0, 62), 5.5, 1.0, material(GOLD, 0.3, 0.8))
        for i in range(5):
            a = 2 * math.pi * i / 5 - math.pi / 2
            p = Vector((math.cos(a) * 5.5, math.sin(a) * 5.5, 62))
            cone(parent, p, p + Vector((0, 0, 5)), 1.3, 0.2, material(GOLD, 0.3, 0.8), 8)
    elif kind == "Beholder":
        # One great eye held over the temple on stalks.
        ball(parent, (0, 0, 58), (11, 10, 10), material(0x8A1C2A, 0.5))
        eye(parent, (0, -4.5, 58.5), 7.5, iris=0xE0B020)
        for i in range(6):
            a = math.pi * (0.1 + 0.8 * i / 5)
            p = Vector((math.cos(a) * 9, 3, 58 + math.sin(a) * 9))
            q = p + Vector((math.cos(a) * 6, 2, math.sin(a) * 6))
            rod(parent, p, q, 0.8, material(0x8A1C2A, 0.5), 8)
            ball(parent, q, (1.6, 1.6, 1.6), material(0xF4E8C8, 0.3), segments=10)
    elif kind == "BlackSun":
        # A black disc in a corona of fire, facing the viewer.
        sun = joint(parent, (0, 0, 59), (math.radians(60), 0, 0))
        rod(sun, (0, 0, -1.2), (0, 0, 1.2), 9.0, material(0x08060A, 0.2, 0.3), 32)
        torus(sun, (0, 0, 0), 10.0, 1.6, glow(FIRE, 1.4))
        for i in range(12):
            a = 2 * math.pi * i / 12
            p = Vector((math.cos(a) * 10.5, math.sin(a) * 10.5, 0))
            cone(sun, p, p * (1.45 if i % 2 else 1.3), 2.0, 0.2, glow(FIRE if i % 2 else FIRE_HEART, 1.4), 8)
    if look["second"]:
        # The second step of a branch: a gold band low on the body and studs.
        radius = {"Orcs": 15.6, "Undead": 0, "Demons": 0}[look["race"]]
        gold = material(GOLD, 0.3, 0.8)
        if radius:
            torus(parent, (0, 0, 5.0), radius, 1.0, gold)
            ring_of(parent, 9, radius + 0.6, 9.0, lambda p, at, a: ball(p, at, (1.0,) * 3, gold, segments=10))
        elif look["race"] == "Undead":
            box(parent, (0, 0, 5.0), (32.8, 28.8, 1.6), gold)
            for x in (-12, -6, 6, 12):
                ball(parent, (x, -14.6, 9.0), (1.0,) * 3, gold, segments=10)
        else:
            for x in (-14, -8, 8, 14):
                ball(parent, (x, -19.4, 6.5), (1.1,) * 3, gold, segments=10)


# ---------------------------------------------------------------- the catapult


def catapult(parent):
    """The catapult den: a siege engine on wheels, its arm cocked back."""
    wood, dark = material(0x8A5A28, 0.8), material(0x5A3A1A, 0.85)
    iron = material(IRON, 0.45, 0.7)
    earth = cone(parent, (0, 0, 0), (0, 0, 2.0), 28, 26, material(0x5A3A22, 0.9), 32)
    earth.scale = (1.0, 0.6, 1.0)
    # A palisade of sharpened stakes behind it.
    for i in range(11):
        x = -25 + 5 * i
        rod(parent, (x, 14 + (i % 2), 1), (x, 14 + (i % 2), 15 + (i % 3)), 1.6, dark, 8)
        cone(parent, (x, 14 + (i % 2), 15 + (i % 3)), (x, 14 + (i % 2), 19 + (i % 3)), 1.6, 0.2, dark, 8)
    # The carriage and its wheels.
    box(parent, (0, 0, 8.0), (34, 22, 4.0), wood, bevel=0.6)
    for sx in (-1, 1):
        for sy in (-1, 1):
            torus(parent, (sx * 13, sy * 12.5, 7.0), 6.0, 1.4, dark, rotation=(math.pi / 2, 0, 0))
            rod(parent, (sx * 13, sy * 12.5 - 1, 7.0), (sx * 13, sy * 12.5 + 1, 7.0), 2.0, iron, 10)
            for k in range(4):
                a = math.pi * k / 4
                rod(parent, (sx * 13 - math.cos(a) * 5.5, sy * 12.5, 7 - math.sin(a) * 5.5),
                    (sx * 13 + math.cos(a) * 5.5, sy * 12.5, 7 + math.sin(a) * 5.5), 0.5, dark, 6)
    # The A-frame and its axle, across the carriage.
    for sy in (-1, 1):
        rod(parent, (-10, sy * 8, 10), (0, sy * 8, 26), 1.4, wood, 8)
        rod(parent, (10, sy * 8, 10), (0, sy * 8, 26), 1.4, wood, 8)
    rod(parent, (0, -10, 26), (0, 10, 26), 1.3, iron, 10)
    # The throwing arm, raised to the right, its sling's stone and its
    # counterweight hanging low on the left.
    arm = joint(parent, (0, 0, 26), (0, math.radians(-38), 0))
    rod(arm, (-10, 0, 0), (26, 0, 0), 1.5, wood, 8)
    box(arm, (-10, 0, -5), (8, 10, 9), material(0x6A6A70, 0.8), bevel=0.8)
    cone(arm, (26, 0, 0), (27, 0, 3.0), 3.4, 4.2, dark, 12)
    ball(arm, (27, 0, 4.2), (3.6, 3.6, 3.6), material(0x8A8478, 0.8), segments=14)
    # A crew's barrel of stones beside it.
    cone(parent, (20, -8, 2), (20, -8, 11), 4.0, 4.4, wood, 14)
    for k, (dx, dy) in enumerate(((-1.5, -1), (1.6, 0.5), (0, 1.8))):
        ball(parent, (20 + dx, -8 + dy, 11.5 + k * 0.6), (2.0,) * 3, material(0x8A8478, 0.8), segments=10)


# ---------------------------------------------------------------- pictures


def build(art_id, frame, frames, looks):
    """Builds the tower's model in the empty scene and returns its root."""
    root = joint(None, (0, 0, 0))
    look = looks[art_id]
    body = joint(root, (0, 0, 0))
    scale = TIER_GROWTH ** (look["tier"] - 1)
    body.scale = (scale,) * 3
    front = FRONT["Catapult" if look["ornament"] == "Catapult" else look["race"]]
    body.location = (0, (front - FRONT_ROOM) * scale, 0)
    if look["ornament"] == "Catapult":
        body.scale = (scale * CATAPULT_SCALE,) * 3
        body.location = (0, (front - FRONT_ROOM) * scale * CATAPULT_SCALE, 0)
        catapult(body)
        return root
    roof = ROOFS.get(look["ornament"])
    top, half = BODIES[look["race"]](body, look["tier"] > 1, roof and material(*roof))
    if look["tier"] > 1:
        standard(body, look, top, half)
    ornament(body, look, top, half)
    return root
