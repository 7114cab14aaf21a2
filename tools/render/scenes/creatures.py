# The heroes' beasts, spirits and ship as models: the hen a spell makes of a
# hero, the pirate's parrot and the smuggler's monkey, the elder druid in
# his eagle's shape, the thunder and water elementals, the dendrologist's
# walking tree and the pirates' flagship. Each wears its row of the hero
# looks table as its colours (the tree's leaves, the parrot's feathers, the
# ship's sails). Run by render.py inside Blender.
#
# The model's unit is one design unit; a creature stands on the origin facing
# south (towards the camera, -Y) before it is turned, as the heroes do.
import math

import bpy
from mathutils import Vector

import figures
from figures import CHAMPION_SCALE, DIRECTIONS, PLAIN_SCALE, Picture, holdout, star
from shapes import ball, box, cone, glow, joint, limb, material, rgb, rod, torus

# The creatures read the looks table and the ranks as the heroes do.
INPUTS = ["tools/atlasgen/HeroLooks.h", "data/defs/SpawnerDefs.xml", "tools/render/scenes/figures.py"]

INK = 0x141018
WOOD = 0x6A4424
GOLD = 0xFFD447


# A creature's row of the heroes' looks table holds its colours.
read_looks = figures.read_looks


def eye(parent, at, radius, iris=INK, white=0xFAFAF4):
    """An eye looking out along -Y: its white and its pupil."""
    x, y, z = at
    ball(parent, (x, y, z), (radius, radius * 0.6, radius), material(white, 0.3), segments=12)
    ball(parent, (x, y - radius * 0.45, z), (radius * 0.55, radius * 0.3, radius * 0.6), material(iris, 0.25), segments=10)


def glowing_eye(parent, at, radius, colour):
    ball(parent, at, (radius, radius * 0.6, radius), glow(colour, 1.4), segments=12)


# ---------------------------------------------------------------- the birds


def wing(parent, side, spread, flap, colour, tip, length, width):
    """A bird's wing from the shoulder: feathers fanned outwards, raised by
    `flap` (radians, up is positive), spread from folded (0) to open (1)."""
    w = joint(parent, (0, 0, 0), (0, -side * flap, side * (1 - spread) * 1.2))
    feathers = material(colour, 0.8)
    tips = material(tip, 0.8)
    for i in range(5):
        t = i / 4
        x = side * (2 + t * length)
        ball(w, (x, 1.5 + t * 2.0, -t * 0.8), (length * 0.24, width * (1 - t * 0.45), 0.7), feathers if i < 4 else tips,
             rotation=(0, 0, side * 0.1 * i), segments=14)
    # The long flight feathers at the tip.
    for j in range(3):
        x = side * (2 + length * (0.85 + j * 0.08))
        limb(w, (x, 2.0 + j * 1.2, -0.6), (x + side * length * 0.35, 4.0 + j * 2.6, -1.0), 0.9, tips)
    return w


def bird(root, look, body_colour, head_colour, wing_colour, tip_colour, flap, size, tail_colour=None, hooked=True):
    """A bird in flight seen whole: a body along -Y, head forward, tail fanned
    behind, two wings beating."""
    b = joint(root, (0, 0, 0))
    b.scale = (size,) * 3
    body = material(body_colour, 0.75)
    ball(b, (0, 0, 0), (3.2, 6.2, 3.0), body)
    ball(b, (0, -5.2, 1.2), (2.5, 2.6, 2.4), material(head_colour, 0.75))
    beak = material(0xE8B030 if hooked else 0x202020, 0.4)
    cone(b, (0, -7.2, 1.3), (0, -9.4, 0.3), 0.9, 0.1, beak, 10)
    for side in (-1, 1):
        eye(b, (side * 1.3, -6.9, 2.0), 0.55)
    tail = material(tail_colour or body_colour, 0.8)
    for k in (-1, 0, 1):
        limb(b, (k * 0.8, 5.0, 0.2), (k * 2.0, 11.0, -0.8), 1.1, tail)
    for side in (-1, 1):
        w = joint(b, (side * 2.2, -0.5, 1.2))
        wing(w, side, 1.0, flap, wing_colour, tip_colour, 9.0, 3.2)
    return b


def flight(step, dying, progress, height):
    """A flier's wingbeat (up on the first step, down on the second) and its
    height: struck, its wings go limp and it drops to the ground."""
    if dying:
        return 0.2, height * max(0.0, 1 - progress * 1.4) + 2.5
    return (0.55 if step == 0 else -0.35), height


def parrot(root, look, picture, step, dying, progress):
    """The pirate's parrot: red with sky-blue wings, a yellow band and a long
    tail, flying at a man's height."""
    red, sky = look["field"], look["charge"]
    flap, lift = flight(step, dying, progress, 24.0)
    p = joint(root, (0, 0, lift))
    bird(p, look, red, red, sky, 0xF0C020, flap, 1.25, tail_colour=red)
    if dying:
        p.rotation_euler = (math.radians(-70) * min(1, progress * 1.5), math.radians(80) * progress, 0)
    return p


def eagle(root, look, picture, step, dying, progress):
    """The elder druid in the shape of a great eagle: dark plumage, a golden
    head and golden-tipped wings, green-lit eyes and a wreath at his neck,
    flying over water and land alike."""
    black, gold = look["charge"], look["field"]
    flap, lift = flight(step, dying, progress, 20.0)
    e = joint(root, (0, 0, lift))
    b = bird(e, look, black, gold, black, gold, flap, 1.75)
    # The druid's wreath of leaves about the neck, his eyes lit green.
    for i in range(10):
        a = i * math.pi / 5
        ball(b, (math.cos(a) * 2.6, -3.6 + math.sin(a) * 0.8, 0.9 + math.sin(a) * 1.9), (0.9, 0.9, 0.6),
             material(0x3A8A2A, 0.7), segments=8)
    for side in (-1, 1):
        glowing_eye(b, (side * 1.5, -7.05, 2.05), 0.5, 0x60F080)
    # Talons tucked under him.
    for side in (-1, 1):
        limb(b, (side * 1.2, 1.0, -2.2), (side * 1.4, 2.8, -4.2), 0.7, material(0xE8B030, 0.5))
    if dying:
        # Struck, he rolls over onto a wing.
        e.rotation_euler = (0, math.radians(75) * min(1, progress * 1.5), 0)
    return e


def hen(root, look, picture, step, dying, progress, frames):
    """The hen a hero is turned into: white, a red comb and wattle, yellow
    legs; she runs with her head bobbing, or flutters up."""
    white, red = look["field"], look["charge"]
    flying = picture.flying
    phase = 2 * math.pi * step / max(1, frames)
    h = joint(root, (0, 0, 0))
    body_z = 6.0 + (3.0 + 1.0 * math.sin(phase) if flying else 0.3 * abs(math.sin(phase)))
    b = joint(h, (0, 0, body_z))
    feathers = material(white, 0.85)
    ball(b, (0, 0.5, 0), (3.6, 4.8, 3.4), feathers, rotation=(0.3, 0, 0))
    # The tail, up and back.
    for k in (-1, 0, 1):
        limb(b, (k * 0.7, 3.5, 1.0), (k * 1.2, 5.6, 4.4), 1.0, feathers)
    bob = 0.0 if flying else 0.9 * math.sin(phase * 2)
    head = joint(b, (0, -3.2 - bob, 4.4))
    ball(head, (0, 0, 0), (1.9, 2.0, 2.1), feathers)
    comb = material(red, 0.55)
    for i, dz in enumerate((0.4, 0.9, 0.5)):
        ball(head, (0, -0.6 + i * 0.8, 2.0 + dz), (0.6, 0.7, 0.9), comb, segments=10)
    ball(head, (0, -1.9, -1.3), (0.55, 0.5, 0.9), comb, segments=10)
    cone(head, (0, -1.7, 0.1), (0, -3.2, -0.3), 0.6, 0.05, material(0xF0B020, 0.4), 8)
    for side in (-1, 1):
        ball(head, (side * 1.2, -1.2, 0.6), (0.45, 0.35, 0.5), material(INK, 0.25), segments=8)
    leg_mat = material(0xF0B020, 0.5)
    for side in (-1, 1):
        if flying:
            limb(b, (side * 1.2, 1.0, -2.6), (side * 1.2, 2.6, -4.6), 0.4, leg_mat)
        else:
            swing = math.sin(phase + (0 if side < 0 else math.pi)) * 0.6
            leg = joint(b, (side * 1.3, 0.5, -2.6), (swing, 0, 0))
            limb(leg, (0, 0, 0), (0, 0, -body_z + 2.9), 0.4, leg_mat)
            for toe in (-0.5, 0, 0.5):
                limb(leg, (0, 0, -body_z + 2.8), (toe * 1.4, -1.3, -body_z + 2.7), 0.25, leg_mat)
    flap = (0.9 + 0.6 * math.sin(phase)) if flying else 0.0
    for side in (-1, 1):
        w = joint(b, (side * 3.0, 0.4, 0.8), (0, -side * flap, 0))
        ball(w, (side * (0.6 + flap * 1.5), 0.6, 0), (1.0 + flap * 1.5, 3.2, 1.6), feathers, segments=14)
    if dying:
        eased = min(1.0, progress * 1.6)
        h.rotation_euler = (0, math.radians(88) * eased, 0)
        h.location = (0, 0, 0)
        # Feathers flying off.
        for i in range(int(progress * 6)):
            a = i * 2.1
            ball(root, (math.cos(a) * (3 + progress * 5), math.sin(a) * 2, 6 + progress * 4 + i % 3),
                 (0.9, 0.3, 0.5), feathers, rotation=(a, 0.5, a), segments=8)
    return h


# ---------------------------------------------------------------- the beasts


def monkey(root, look, picture, step, dying, progress):
    """The smuggler's monkey: brown fur, a pale face with big eyes, a red
    waistcoat trimmed in gold and a gilt fez; it scampers on its knuckles,
    its tail curled over its back."""
    red, gold = look["field"], look["charge"]
    fur, face = material(0x6A4428, 0.9), material(0xE0B890, 0.6)
    swing = 0.55 if step == 0 else -0.55
    m = joint(root, (0, 0, 0))
    m.scale = (1.15,) * 3
    trim = material(gold, 0.45)
    body = joint(m, (0, 0, 11.0), (0.55, 0, 0))
    ball(body, (0, 0, 0), (4.0, 3.6, 5.6), fur)
    ball(body, (0, -0.4, 0.2), (4.5, 3.9, 5.4), material(red, 0.7))
    torus(body, (0, -0.6, -3.6), 3.9, 0.8, trim)
    for side in (-1, 1):
        box(body, (side * 2.0, -3.7, 0.8), (1.4, 0.5, 6.5), trim)
        # Gilt epaulettes on the waistcoat's shoulders.
        ball(body, (side * 3.6, -0.4, 4.2), (1.9, 1.9, 1.2), trim, segments=12)
    # A gilt sash across the chest.
    box(body, (0, -3.9, 0.6), (1.4, 0.5, 9.0), trim, rotation=(0, 0.7, 0))
    head = joint(m, (0, -5.0, 18.0))
    ball(head, (0, 0, 0), (4.0, 3.6, 3.8), fur)
    ball(head, (0, -2.0, -0.6), (3.0, 2.0, 2.6), face)
    for side in (-1, 1):
        eye(head, (side * 1.3, -3.4, 0.4), 1.0)
        ball(head, (side * 4.0, 0.0, 0.6), (1.3, 0.6, 1.5), face, segments=12)
    box(head, (0, -3.9, -1.6), (1.6, 0.4, 0.35), material(0x5A2A20, 0.6))
    # A gilt fez, its tassel red.
    cone(head, (0, 0, 2.8), (0, 0, 7.0), 3.0, 2.2, trim, 20)
    torus(head, (0, 0, 3.4), 2.95, 0.45, material(red, 0.7))
    limb(head, (0, 0, 7.0), (1.8, 0.6, 4.6), 0.45, material(red, 0.7))
    ball(head, (1.9, 0.6, 4.3), (0.8, 0.8, 0.8), material(red, 0.7), segments=10)
    for side, sgn in ((-1, 1), (1, -1)):
        # Long arms down to the knuckles, short bent legs behind.
        arm = joint(m, (side * 4.2, -3.5, 14.0), (sgn * swing - 0.2, 0, 0))
        # The waistcoat's sleeves to the elbow, the forearm furred.
        limb(arm, (0, 0, 0), (0, -0.5, -6.5), 1.8, material(red, 0.7))
        limb(arm, (0, -0.5, -6.0), (0, -1.0, -12.5), 1.4, fur)
        ball(arm, (0, -1.2, -13.4), (1.4, 1.6, 1.1), face, segments=12)
        leg = joint(m, (side * 3.0, 3.0, 8.0), (-sgn * swing, 0, 0))
        limb(leg, (0, 0, 0), (0, -1.5, -5.0), 1.7, fur)
        limb(leg, (0, -1.5, -5.0), (0, 1.0, -7.4), 1.3, fur)
        ball(leg, (0, -0.4, -7.8), (1.3, 2.2, 0.8), face, segments=12)
    # The tail curled up over the back.
    last = Vector((0, 5.5, 10.0))
    for i in range(1, 8):
        a = i * 0.55
        p = Vector((0, 5.5 + math.sin(a) * 4.5, 10.0 + (1 - math.cos(a)) * 5.0 + i * 0.6))
        limb(m, last, p, 0.8, fur)
        last = p
    if dying:
        eased = min(1.0, progress * 1.5)
        m.rotation_euler = (math.radians(-80) * eased, 0, math.radians(25) * eased)
        m.location = (0, 0, 2.5 * eased)
    return m


def tree(root, look, picture, step, dying, progress):
    """The dendrologist's walking tree: a trunk of bark on two root legs,
    branch arms, a face in the bark with amber eyes, a crown of leaves in
    the look's green with golden blossoms."""
    green, gold = look["field"], look["charge"]
    bark, dark = material(0x6A4A2E, 0.95), material(0x3A2616, 0.9)
    leaves = material(green, 0.8)
    blossoms = material(gold, 0.6)
    summoning = picture.pose == "raise"
    swing = (0.45 if step == 0 else -0.45) if not summoning and not dying else 0.0
    t = joint(root, (0, 0, 0))
    for side, sgn in ((-1, 1), (1, -1)):
        leg = joint(t, (side * 3.2, 0, 14.0), (sgn * swing, side * 0.12, 0))
        limb(leg, (0, 0, 0), (0, 0, -12.0), 2.8, bark)
        for toe in (-1, 0, 1):
            limb(leg, (0, 0, -11.5), (toe * 2.6, -3.0 + abs(toe), -13.6), 0.9, bark)
    trunk = joint(t, (0, 0, 13.0), (0.06 * (1 if step else -1), 0, 0))
    cone(trunk, (0, 0, 0), (0, 0, 26.0), 6.4, 4.6, bark, 20)
    # Ridges of bark.
    for i in range(7):
        a = i * 2 * math.pi / 7 + 0.3
        rod(trunk, (math.sin(a) * 6.1, -math.cos(a) * 6.1, 0.5), (math.sin(a) * 4.4, -math.cos(a) * 4.4, 25.0), 0.6, dark, 8)
    # The face: hollow brows, amber eyes, a knot of a nose, a dark mouth.
    for side in (-1, 1):
        ball(trunk, (side * 2.1, -5.1, 18.4), (1.7, 0.8, 1.2), dark, segments=12)
        glowing_eye(trunk, (side * 2.1, -5.4, 17.9), 0.85, 0xFFB030)
    ball(trunk, (0, -5.8, 15.6), (0.9, 1.2, 1.2), bark, segments=10)
    ball(trunk, (0, -5.6, 12.6), (2.2, 0.8, 0.9), material(0x1A0E08, 0.9), segments=12)
    for side in (-1, 1):
        up = 1.0 if summoning else 0.0
        arm = joint(trunk, (side * 5.0, 0, 19.0), (-0.3 * swing * side, side * (0.9 - up * 0.5), 0))
        limb(arm, (0, 0, 0), (side * 9.0, -1.0, 4.0 + up * 6), 1.6, bark)
        limb(arm, (side * 9.0, -1.0, 4.0 + up * 6), (side * 12.0, -2.0, 9.0 + up * 7), 0.9, bark)
        limb(arm, (side * 9.0, -1.0, 4.0 + up * 6), (side * 13.0, -1.5, 2.0 + up * 6), 0.8, bark)
        ball(arm, (side * 12.0, -2.0, 9.5 + up * 7), (3.0, 3.0, 2.6), leaves, segments=14)
    # The crown: clumps of leaves, blossoms among them.
    clumps = [(0, 1.0, 33.0, 8.0), (-6.5, 1.5, 29.0, 5.5), (6.5, 1.5, 29.5, 5.5), (-3.5, -3.0, 31.0, 5.0),
              (3.5, -3.0, 31.5, 5.0), (0, 4.0, 30.0, 5.5), (0, -1.0, 38.0, 5.0)]
    for x, y, z, r in clumps:
        ball(trunk, (x, y + 1.5, z - 4.0), (r, r * 0.9, r * 0.8), leaves, segments=18)
    # Golden fruit hanging in the leaves.
    for i in range(18):
        a = i * 2.4
        ball(trunk, (math.cos(a) * 7.0, -abs(math.sin(a)) * 5.5 - 3.0, 24.0 + (i % 4) * 2.8), (1.6, 1.6, 1.6), blossoms,
             segments=10)
    if summoning:
        # Rising out of the ground: a ring of torn earth at the roots.
        for i in range(8):
            a = i * math.pi / 4
            ball(root, (math.cos(a) * 8.0, math.sin(a) * 5.0, 0.6), (2.4, 2.0, 1.2), material(0x5A4030, 0.95), segments=10)
        for i in range(6):
            a = i * math.pi / 3 + step * 0.5
            ball(root, (math.cos(a) * 11, math.sin(a) * 6, 10 + (i * 6 + step * 5) % 30), (0.9,) * 3, glow(0x9AF060, 1.0),
                 segments=8)
    if dying:
        eased = 1 - (1 - min(1.0, progress * 1.4)) ** 2
        t.rotation_euler = (math.radians(-82) * eased, 0, math.radians(20) * eased)
        t.location = (0, 0, 3.0 * eased)
    return t


# ---------------------------------------------------------------- the spirits


def cloud_material(colour):
    return material(colour, 0.95)


def bolt(parent, start, end, width, mat, kinks=4, seed=0):
    """A zigzag of lightning from start to end."""
    a, b = Vector(start), Vector(end)
    points = [a]
    for i in range(1, kinks):
        t = i / kinks
        p = a + (b - a) * t
        side = 1 if (i + seed) % 2 else -1
        p += Vector((side * 1.8, 0.3 * side, 0))
        points.append(p)
    points.append(b)
    for p, q in zip(points, points[1:]):
        rod(parent, p, q, width, mat, 6)


def thunder(root, look, picture, step, dying, progress):
    """A raging storm with a body: a dark violet thundercloud for a chest and
    head, arms of cloud with lightning in the fists, glowing golden eyes, a
    whirl of wind for legs; it hovers above the ground."""
    purple, gold = look["field"], look["charge"]
    cloud = cloud_material(purple)
    pale = cloud_material(0x8A7AA8)
    # Lit, but not so bright that the display's white eats its gold.
    spark = glow(gold, 0.7)
    e = joint(root, (0, 0, 0))
    spread = 1.0 + (progress * 1.2 if dying else 0.0)
    shrink = 1.0 - (progress * 0.55 if dying else 0.0)
    body = joint(e, (0, 0, 6.0 + (1.2 if step else 0.0)))
    # Deep as it is wide: a storm seen from the side is no thinner.
    body.scale = (shrink * 1.1, shrink * 1.5, shrink * 1.1)
    # The whirlwind below.
    for i in range(5):
        z = 2.0 + i * 4.0
        torus(body, (0, 0, z), (2.0 + i * 1.3) * spread, 1.1 + i * 0.25, pale,
              rotation=(0.15 * (1 if (i + step) % 2 else -1), 0.1, i * 0.9 + step * 0.4))
    # Chest, shoulders and head of cloud puffs.
    puffs = [(0, 0, 26, 7.5), (-5.5, 1, 28, 5.0), (5.5, 1, 28, 5.0), (-3, -2, 22, 5.0), (3, -2, 22, 5.0),
             (0, 2.5, 31, 5.5), (0, -1, 36, 5.2), (-3.5, 1, 38, 3.6), (3.5, 1, 38.5, 3.6), (0, 1, 41, 3.8)]
    for i, (x, y, z, r) in enumerate(puffs):
        ball(body, (x * spread, y, z), (r, r * 0.9, r * 0.85), cloud if i % 3 else pale, segments=16)
    for side in (-1, 1):
        glowing_eye(body, (side * 2.0, -5.0, 36.5), 1.0, gold)
        # A brow of darker cloud over each eye.
        ball(body, (side * 2.2, -4.4, 38.2), (2.0, 1.0, 0.8), material(0x2A1A3A, 0.95), segments=10)
    # Arms of cloud, fists crackling.
    raise_ = 0.6 if step else 0.2
    for side in (-1, 1):
        arm = joint(body, (side * 8.0 * spread, 0, 29.0), (0, side * (0.6 + raise_), 0))
        for k in range(4):
            ball(arm, (side * (2 + k * 3.0), -k * 0.4, -k * 1.8), (2.8 - k * 0.2,) * 3, cloud, segments=14)
        fist = Vector((side * 13.5, -1.8, -6.5))
        ball(arm, fist, (2.6,) * 3, pale, segments=14)
        bolt(arm, fist, fist + Vector((side * 3.0, -1.0, -9.0)), 0.8, spark, 3, step + (side > 0))
        bolt(arm, fist, fist + Vector((side * 6.0, -1.5, -4.0)), 0.6, spark, 2, step)
    # Lightning through the body, down to the ground.
    bolt(body, (-3.0, -6.8, 31.0), (2.0, -6.6, 17.0), 0.8, spark, 4, step)
    bolt(body, (1.0, -5.0, 17.0), (-1.5, -3.0, 0.5), 0.7, spark, 3, step + 1)
    if not dying:
        bolt(body, (4.5, -5.5, 27.0), (7.5, -4.0, 12.0), 0.7, spark, 3, step + 1)
        bolt(body, (-5.0, -4.0, 25.0), (-8.0, -3.0, 10.0), 0.6, spark, 3, step)
    return e


def water_material(colour):
    """Water in a body: deep, glossy and a little lit from within."""
    mat = bpy.data.materials.new("water")
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = rgb(colour)
    bsdf.inputs["Roughness"].default_value = 0.12
    bsdf.inputs["Specular"].default_value = 0.8
    bsdf.inputs["Emission"].default_value = rgb(colour)
    bsdf.inputs["Emission Strength"].default_value = 0.25
    return mat


def water(root, look, picture, step, dying, progress):
    """A slow, massive body of water: a great wave for legs rising from a
    splashing pool, broad shoulders and arms of water, white foam at every
    crest and glowing white eyes."""
    sky, blue = look["field"], look["charge"]
    deep, light = water_material(blue), water_material(sky)
    foam = material(0xF4F8FA, 0.5)
    e = joint(root, (0, 0, 0))
    sink = progress if dying else 0.0
    body = joint(e, (0, 0, -sink * 26.0))
    body.scale = (1.0 + sink * 0.3, 1.0 + sink * 0.3, 1.0)
    # The pool it rises from.
    ball(e, (0, 0, 0.8), (11.0 + sink * 3, 8.0 + sink * 2, 1.6), light, segments=24)
    torus(e, (0, 0, 1.4), 10.5 + sink * 3, 0.9, foam, rotation=(0, 0, step * 0.4))
    # The column and the chest.
    cone(body, (0, 0, 1.0), (0, 0, 20.0), 7.5, 6.0, deep, 24)
    ball(body, (0, 0, 24.0), (9.0, 6.5, 8.0), deep)
    ball(body, (0, -2.0, 25.0), (6.5, 4.0, 6.0), light)
    ball(body, (0, 0, 34.0), (5.0, 4.6, 4.8), deep)
    for side in (-1, 1):
        glowing_eye(body, (side * 1.9, -4.2, 34.6), 0.9, 0xF0FAFF)
    # Foam on the crest of the head and the shoulders.
    for x, z, r in ((0, 38.5, 2.6), (-2.5, 38.0, 1.8), (2.5, 38.2, 1.8), (-8.0, 29.5, 2.0), (8.0, 29.5, 2.0)):
        ball(body, (x, 0.5, z), (r, r, r * 0.7), foam, segments=12)
    swing = 0.35 if step == 0 else -0.35
    for side in (-1, 1):
        arm = joint(body, (side * 9.0, 0, 28.0), (side * swing * 0.5, side * 0.5, 0))
        limb(arm, (0, 0, 0), (side * 3.0, -1.0, -11.0), 3.2, deep)
        ball(arm, (side * 3.6, -1.5, -13.5), (3.4, 3.4, 3.0), light, segments=16)
        ball(arm, (side * 3.6, -1.5, -11.0), (2.2, 2.2, 1.2), foam, segments=12)
    # Drops thrown off.
    for i in range(5):
        a = i * 1.3 + step * 0.7
        ball(e, (math.cos(a) * 13, math.sin(a) * 7, 6 + (i * 7 + step * 4) % 28), (0.8, 0.8, 1.1), light, segments=8)
    return e


# ---------------------------------------------------------------- the ship


def flagship(root, look, state, frame, frames):
    """The pirates' flagship, its bow to the east and towards the viewer: a
    black hull with a red stripe and gunports, three masts with white sails,
    red pennants and the black flag; in the water to its waterline, going
    under it, or a dark shape beneath it."""
    white, red = look["field"], look["charge"]
    progress = (frame - 1) / max(1, frames - 1)
    hull_mat, stripe = material(0x2A2018, 0.7), material(red, 0.6)
    deck, sail = material(0x8A6A40, 0.85), material(white, 0.9)
    gold = material(GOLD, 0.35, 0.8)
    # How deep the ship lies: 0 afloat, 1 under the water.
    depth = {"normal": 0.0, "emerge": 1 - progress, "dive": progress, "bottom": 1.0, "bottomEmerge": 1.0,
             "death": progress * 0.9}[state]
    roll = math.sin(frame * 2 * math.pi / max(1, frames)) * 0.04
    ship = joint(root, (0, 0, 0), (roll, 0, math.radians(SHIP_YAW)))
    ship.scale = (SHIP_SCALE,) * 3
    if state in ("bottom", "bottomEmerge"):
        # Under the water: the hull's dark shape seen through it, bubbles
        # rising over it (the more as it comes up).
        shade = material(0x0E1E30, 0.6)
        ball(ship, (0, 0, -0.5), (8.0, 26.0, 1.2), shade)
        ball(ship, (0, -24.0, -0.5), (2.0, 6.0, 0.8), shade)
        bubble = material(0xE8F6FF, 0.2)
        for i in range(6 if state == "bottom" else 12):
            a = i * 2.3 + frame * 0.6
            ball(root, (math.cos(a) * 9, math.sin(a) * 16, 0.8 + (i % 3) * 0.6), (0.9 + (i % 2) * 0.6,) * 3, bubble,
                 segments=10)
        return ship
    hull = joint(ship, (0, 0, 6.0 - depth * 46.0))
    if state == "death":
        hull.rotation_euler = (0, math.radians(-18) * progress, 0)
    # The hull: a long rounded body, a raised stern castle, a bowsprit.
    ball(hull, (0, 0, 0), (7.5, 24.0, 6.0), hull_mat)
    box(hull, (0, 0, 3.0), (14.0, 40.0, 5.0), hull_mat, bevel=1.5)
    box(hull, (0, 0, 2.2), (14.3, 38.0, 1.2), stripe, bevel=0.4)
    box(hull, (0, 0, 5.6), (12.4, 38.0, 0.5), deck)
    box(hull, (0, 15.0, 7.5), (13.0, 10.0, 4.5), hull_mat, bevel=1.0)
    box(hull, (0, 15.0, 9.9), (12.0, 9.0, 0.5), deck)
    for side in (-1, 1):
        for k in range(5):
            box(hull, (side * 7.1, -12.0 + k * 5.5, 3.6), (0.6, 1.8, 1.4), material(0x0A0806, 0.6))
            rod(hull, (side * 7.0, -12.0 + k * 5.5, 3.6), (side * 8.6, -12.0 + k * 5.5, 3.6), 0.45, material(0x303034, 0.4, 0.8), 8)
        # Gilt stern lanterns.
        ball(hull, (side * 5.0, 20.4, 11.0), (0.8, 0.8, 1.1), glow(0xFFD070, 1.2), segments=8)
    rod(hull, (0, -20.0, 5.0), (0, -32.0, 10.0), 0.7, material(WOOD, 0.8))
    ball(hull, (0, -21.0, 5.5), (1.6, 1.2, 1.6), gold, segments=12)
    # Masts, yards and sails billowing forward.
    wood = material(WOOD, 0.8)
    for y, height, width in ((-10.0, 30.0, 13.0), (2.0, 36.0, 15.0), (13.0, 26.0, 11.0)):
        rod(hull, (0, y, 5.0), (0, y, 5.0 + height), 0.7, wood)
        for level, share in ((0.45, 1.0), (0.8, 0.72)):
            z = 5.0 + height * level
            w = width * share
            rod(hull, (-w / 2, y, z + 5.5), (w / 2, y, z + 5.5), 0.35, wood, 8)
            billow = 1.4 + (0.4 if frame % 2 else 0.0)
            ball(hull, (0, y - billow, z + 1.2), (w / 2, billow, 4.6 * (1 if share == 1.0 else 0.75)), sail, segments=20)
            # A red stripe across the main sail.
            if share == 1.0:
                ball(hull, (0, y - billow - 0.05, z + 1.2), (w / 2 + 0.01, billow, 1.1), stripe, segments=20)
        # The pennant at each masthead.
        flutter = 0.3 if frame % 2 else -0.2
        pen = joint(hull, (0, y, 5.0 + height), (0, 0, flutter))
        box(pen, (0, 3.0, 0.2), (0.2, 6.0, 1.4), material(red, 0.7))
    # The black flag at the stern.
    flag = joint(hull, (0, 19.5, 12.0), (0, 0, 0.2 if frame % 2 else -0.1))
    rod(flag, (0, 0, 0), (0, 0, 9.0), 0.3, wood)
    box(flag, (0, 3.0, 7.0), (0.2, 6.0, 4.0), material(0x101014, 0.7))
    ball(flag, (-0.2, 3.0, 7.2), (0.1, 1.0, 1.0), material(0xF0F0EC, 0.6), segments=8)
    # What lies under the water is cut out of the picture: the ground's own
    # water shows there, the hull's shape dark beneath it.
    rod(root, (0, 0, -80), (0, 0, 0.0), 60, holdout(), 48)
    if depth < 0.95:
        # Foam where the hull meets the water, a wake behind.
        foam = material(0xF4F8FA, 0.5)
        ball(ship, (0, -1.0, 0.0), (8.6, 27.0, 0.5), foam, segments=28)
        for k in range(3):
            ball(ship, (0, 28 + k * 6, 0.0), (3.2 - k * 0.7, 3.0, 0.35), foam, segments=14)
    if state in ("dive", "emerge"):
        # Bubbles rising where the ship lies.
        bubble = material(0xE8F6FF, 0.2)
        for i in range(6 if state != "bottomEmerge" else 10):
            a = i * 2.3 + frame * 0.6
            ball(root, (math.cos(a) * 10, math.sin(a) * 6, 0.8 + (i % 3) * 0.5), (0.9 + (i % 2) * 0.5,) * 3, bubble, segments=10)
    if state == "death":
        # Smoke and fire from the broken deck.
        for i in range(5):
            ball(hull, (math.sin(i) * 3, -4 + i * 4, 10 + i * 2 + progress * 6), (2.5 + i * 0.4,) * 3,
                 material(0x4A4448, 0.95), segments=12)
        for y in (-6.0, 6.0):
            cone(hull, (0, y, 5.5), (0.5, y, 12.0), 2.0, 0.2, glow(0xFF7A20, 1.4), 10)
    return ship


# ---------------------------------------------------------------- pictures

# The flagship a little larger than its model's units: a boss, twice a
# plain hero's size and more.
SHIP_SCALE = 1.2
# Its bow to the east and a little towards the viewer, so that its sails
# show their faces.
SHIP_YAW = 55.0
# The hen a hero becomes is small: she fits her 20-unit picture.
HEN_SCALE = 0.66

# Each kind's model by the kind's name in its art ids (the hen and the ship
# take arguments of their own).
KINDS = {
    "Chicken": hen,
    "Parrot": parrot,
    "EagleDruid": eagle,
    "Monkey": monkey,
    "Tree": tree,
    "ThunderElemental": thunder,
    "WaterElemental": water,
    "Flagship": flagship,
}


def kind_of(art_id):
    name = art_id[len("UNIT_") :]
    for key in sorted(KINDS, key=len, reverse=True):
        if name == key or name.startswith(key + "_"):
            return key
    raise ValueError(art_id + ": no model of this kind in creatures.py")


def ship_state(art_id):
    tail = art_id[len("UNIT_Flagship") :]
    return {"": "normal", "_Emergence": "emerge", "_Diving": "dive", "_Bottom": "bottom",
            "_Bottom_Emergence": "bottomEmerge", "_Death": "death"}[tail]


def frame_alpha(art_id):
    """Under the water the ship is a dark shape seen through it."""
    return 0.45 if art_id.startswith("UNIT_Flagship_Bottom") else 1.0


def build(art_id, frame, frames, looks):
    kind = kind_of(art_id)
    look = looks[kind]
    root = joint(None, (0, 0, 0))
    if kind == "Flagship":
        flagship(root, look, ship_state(art_id), frame, frames)
        return root
    picture = Picture(art_id)
    step = (frame - 1) % 2
    dying = picture.dying
    progress = (frame - 1) / max(1, frames - 1)
    turn = joint(root, (0, 0, 0), (0, 0, math.radians(DIRECTIONS.get(picture.direction, 0.0))))
    body = joint(turn, (0, 0, 0))
    champion = look["rank"] == "champion"
    scale = PLAIN_SCALE * (CHAMPION_SCALE if champion else 1.0)
    if kind == "Chicken":
        scale = HEN_SCALE
    body.scale = (scale,) * 3
    if kind == "Chicken":
        hen(body, look, picture, (frame - 1) % frames if not dying else 0, dying, progress, frames)
    else:
        KINDS[kind](body, look, picture, step, dying, progress)
    if dying:
        # Nothing of a fallen creature shows through the ground.
        rod(root, (0, 0, -90), (0, 0, -0.05), 90, holdout(), 24)
    if champion and not dying:
        # A champion's star over him, facing the viewer from every side.
        top = {"EagleDruid": 40.0, "ThunderElemental": 60.0, "WaterElemental": 46.0}.get(kind, 50.0) * scale
        star(root, (0, 0, top), 4.2, material(GOLD, 0.3, 0.6, 0.6))
    return root
