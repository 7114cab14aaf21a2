# The attacking heroes as models: a figure built from primitives after its
# row of the hero looks table (build, headgear, gear, livery), posed for a
# picture of the catalogue (its direction, its step, how far it has fallen)
# and lit as the ground is lit. Run by render.py inside Blender.
#
# The model's unit is one design unit; the figure stands on the origin
# facing south (towards the camera, -Y) before it is turned.
import math
import os
import re
import xml.etree.ElementTree as ElementTree

import bpy
from mathutils import Euler, Matrix, Vector

# The tables the pictures are made from besides this folder's files.
INPUTS = ["tools/atlasgen/HeroLooks.h", "data/defs/SpawnerDefs.xml"]

INK = 0x141822
# The heraldic gold of the looks table: crowns, hilts, trims and the throne.
GOLD = 0xFFD447
STEEL = 0xC8D0DC
IRON = 0x6A7380
WOOD = 0x7A4E26
LEATHER = 0x4A3020
HAIR = 0x5A3A1E

# ---------------------------------------------------------------- the looks


def read_looks(root):
    """The looks table as dictionaries by key, with each tincture's colour."""
    with open(os.path.join(root, "tools/atlasgen/HeroLooks.h"), encoding="utf-8") as f:
        text = f.read()
    colours = dict(re.findall(r"case Tincture::(\w+):\s*return 0x([0-9A-Fa-f]{6});", text))
    looks = {}
    for row in re.findall(r"Look\{([^}]*)\}", text):
        fields = [field.strip() for field in row.split(",")]
        if len(fields) < 8 or not fields[0].startswith('"'):
            continue
        look = {
            "key": fields[0].strip('"'),
            "subName": fields[1].strip('"'),
            "body": fields[2].split("::")[1],
            "field": int(colours[fields[3].split("::")[1]], 16),
            "charge": int(colours[fields[4].split("::")[1]], 16),
            "fieldName": fields[3].split("::")[1],
            "chargeName": fields[4].split("::")[1],
            "division": fields[5].split("::")[1],
            "head": fields[6].split("::")[1],
            "gear": fields[7].split("::")[1],
            "shield": len(fields) > 8 and fields[8] == "true",
            "cape": len(fields) > 9 and fields[9] == "true",
            "skin": int(fields[10], 16) if len(fields) > 10 else 0xF0C8A0,
        }
        looks[look["key"]] = look
    # The wave definitions make a kind a champion or a boss.
    spawners = ElementTree.parse(os.path.join(root, "data/defs/SpawnerDefs.xml")).getroot()
    ranks = {}
    for group, rank in (("champions", "champion"), ("bosses", "boss")):
        for node in spawners.find(group):
            ranks[node.get("actorSubName")] = rank
    for look in looks.values():
        look["rank"] = ranks.get(look["subName"], "plain")
    return looks


LIGHT_TINCTURES = {"White", "Gold", "Sky"}

# The kinds this scene models, by the kind's name in its art ids: how its
# figure is built beyond the looks table. `scale` is its size over a plain
# hero's (a boss stands at twice a plain hero's area and more), `armour`
# dresses arms and legs in plate, `mount` seats it on a machine.
KINDS = {
    "Peasant": {"scale": 1.1, "trousers": 0x8A6A40},
    "Rogue": {"scale": 1.1, "trousers": 0x2A2A34, "slim": True},
    "MasterThief": {"scale": 1.1, "trousers": 0x2A1E34, "slim": True},
    "Knight": {"scale": 1.12, "armour": True},
    "King": {"scale": 1.32, "onFoot": 1.75, "trousers": 0x3A1020},
}


# How much taller than a plain hero a champion stands: about 1.5 times his
# area.
CHAMPION_SCALE = 1.22


def kind_of(art_id):
    name = art_id[len("UNIT_") :] if art_id.startswith("UNIT_") else art_id
    for key in sorted(KINDS, key=len, reverse=True):
        if name.startswith(key + "_"):
            return key
    raise ValueError(art_id + ": no model of this kind in heroes.py")


# ---------------------------------------------------------------- materials


def linear(channel):
    c = channel / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def rgb(hex_colour):
    return (linear((hex_colour >> 16) & 0xFF), linear((hex_colour >> 8) & 0xFF), linear(hex_colour & 0xFF), 1.0)


_materials = {}


def material(hex_colour, rough=0.6, metal=0.0, glow=0.0):
    key = (hex_colour, rough, metal, glow)
    if key in _materials:
        return _materials[key]
    mat = bpy.data.materials.new("m%06x_%d_%d_%d" % (hex_colour, rough * 10, metal * 10, glow * 10))
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = rgb(hex_colour)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    bsdf.inputs["Specular"].default_value = 0.35
    if glow > 0:
        bsdf.inputs["Emission"].default_value = rgb(hex_colour)
        bsdf.inputs["Emission Strength"].default_value = glow
    _materials[key] = mat
    return mat


def livery_material(look, mirrored=False):
    """The tunic: the look's two tinctures divided in its pattern, over the
    tunic's own coordinates (x across, z up, each -1 to 1)."""
    mat = bpy.data.materials.new("livery")
    mat.use_nodes = True
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = 0.7
    bsdf.inputs["Specular"].default_value = 0.25
    coords = nodes.new("ShaderNodeTexCoord")
    split = nodes.new("ShaderNodeSeparateXYZ")
    links.new(coords.outputs["Object"], split.inputs[0])

    def op(kind, a, b=0.0):
        node = nodes.new("ShaderNodeMath")
        node.operation = kind
        for slot, value in ((0, a), (1, b)):
            if isinstance(value, (int, float)):
                node.inputs[slot].default_value = value
            else:
                links.new(value, node.inputs[slot])
        return node.outputs[0]

    x = split.outputs["X"]
    if mirrored:
        x = op("MULTIPLY", x, -1.0)
    z = split.outputs["Z"]
    d = look["division"]
    band = lambda v, w: op("LESS_THAN", op("ABSOLUTE", v), w)
    either = lambda a, b: op("MAXIMUM", a, b)
    stripes = lambda v, k: op("LESS_THAN", op("FRACT", op("MULTIPLY", v, k)), 0.5)
    if d == "PerFess":
        f = op("LESS_THAN", z, -0.05)
    elif d == "PerBend":
        f = op("LESS_THAN", op("ADD", x, z), 0.0)
    elif d == "Bend":
        f = band(op("ADD", x, z), 0.4)
    elif d in ("Bendy", "PerBendSinister"):
        f = stripes(op("ADD", op("ADD", x, z), 4.0), 1.4)
    elif d == "Quarterly":
        f = op("ABSOLUTE", op("SUBTRACT", op("GREATER_THAN", x, 0.0), op("LESS_THAN", z, 0.0)))
    elif d == "Barry":
        f = stripes(op("ADD", z, 4.0), 1.5)
    elif d == "Paly":
        f = stripes(op("ADD", x, 4.0), 1.5)
    elif d == "Pale":
        f = band(x, 0.3)
    elif d == "Fess":
        f = band(z, 0.3)
    elif d == "Cross":
        f = either(band(x, 0.24), band(op("SUBTRACT", z, 0.15), 0.2))
    elif d == "Saltire":
        f = either(band(op("ADD", x, z), 0.3), band(op("SUBTRACT", x, z), 0.3))
    elif d == "Chevron":
        f = band(op("ADD", op("ADD", z, op("MULTIPLY", op("ABSOLUTE", x), 1.1)), 0.1), 0.28)
    elif d == "Chief":
        f = op("GREATER_THAN", z, 0.35)
    elif d == "Chequy":
        f = op("MODULO", op("ADD", op("FLOOR", op("MULTIPLY", op("ADD", x, 4.0), 1.5)),
                                 op("FLOOR", op("MULTIPLY", op("ADD", z, 4.0), 1.5))), 2.0)
    else:
        f = op("GREATER_THAN", x, 0.0)
    mix = nodes.new("ShaderNodeMixRGB")
    mix.inputs["Color1"].default_value = rgb(look["field"])
    mix.inputs["Color2"].default_value = rgb(look["charge"])
    links.new(f, mix.inputs["Fac"])
    links.new(mix.outputs[0], bsdf.inputs["Base Color"])
    return mat


# ---------------------------------------------------------------- shapes


def _add(obj, mat, parent):
    obj.data.materials.append(mat)
    obj.parent = parent
    for polygon in obj.data.polygons:
        polygon.use_smooth = True
    return obj


def ball(parent, centre, radii, mat, rotation=(0, 0, 0), segments=24):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=segments // 2, radius=1)
    obj = bpy.context.active_object
    obj.location = centre
    obj.scale = radii
    obj.rotation_euler = rotation
    return _add(obj, mat, parent)


def _aligned(p0, p1):
    a, b = Vector(p0), Vector(p1)
    axis = b - a
    return (a + b) / 2, axis.length, axis.to_track_quat("Z", "Y").to_euler()


def limb(parent, p0, p1, radius, mat):
    """An egg between two points, `radius` thick."""
    centre, length, rotation = _aligned(p0, p1)
    return ball(parent, centre, (radius, radius, length / 2 + radius * 0.35), mat, rotation, 20)


def cone(parent, base, tip, r0, r1, mat, sides=20):
    """A cone (a cylinder when r0 is r1) from its base to its tip: its sides
    smooth, its ends flat."""
    centre, length, rotation = _aligned(base, tip)
    bpy.ops.mesh.primitive_cone_add(vertices=sides, radius1=r0, radius2=r1, depth=length)
    obj = bpy.context.active_object
    obj.location = centre
    obj.rotation_euler = rotation
    obj = _add(obj, mat, parent)
    for polygon in obj.data.polygons:
        polygon.use_smooth = len(polygon.vertices) == 4
    return obj


def rod(parent, p0, p1, radius, mat, sides=12):
    return cone(parent, p0, p1, radius, radius, mat, sides)


def box(parent, centre, size, mat, rotation=(0, 0, 0), bevel=0.0):
    bpy.ops.mesh.primitive_cube_add(size=1)
    obj = bpy.context.active_object
    obj.location = centre
    obj.scale = size
    obj.rotation_euler = rotation
    obj.data.materials.append(mat)
    obj.parent = parent
    if bevel > 0:
        modifier = obj.modifiers.new("bevel", "BEVEL")
        modifier.width = bevel
        modifier.segments = 2
        modifier.use_clamp_overlap = True
        # The bevel works on the unscaled cube.
        obj.data.transform(Matrix.Diagonal((size[0], size[1], size[2], 1)))
        obj.scale = (1, 1, 1)
    return obj


def torus(parent, centre, major, minor, mat, rotation=(0, 0, 0)):
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, major_segments=28, minor_segments=10)
    obj = bpy.context.active_object
    obj.location = centre
    obj.rotation_euler = rotation
    return _add(obj, mat, parent)


def joint(parent, location, rotation=(0, 0, 0)):
    obj = bpy.data.objects.new("joint", None)
    bpy.context.collection.objects.link(obj)
    obj.parent = parent
    obj.location = location
    obj.rotation_euler = rotation
    return obj


# ---------------------------------------------------------------- the figure


def head(parent, look, kind, centre):
    """A head with a face looking south: skin, eyes, brows, nose, and what
    the kind wears on it."""
    skin = material(look["skin"], 0.55)
    cx, cy, cz = centre
    r = 6.2
    ball(parent, centre, (r, r * 0.95, r), skin)
    white, dark = material(0xFAFAF4, 0.3), material(0x141018, 0.25)
    if True:
        for side in (-1, 1):
            ball(parent, (cx + side * 2.3, cy - r * 0.84, cz + 0.2), (1.6, 0.8, 1.8), white, segments=16)
            ball(parent, (cx + side * 2.25, cy - r * 0.97, cz + 0.1), (0.95, 0.5, 1.1), dark, segments=12)
            box(parent, (cx + side * 2.3, cy - r * 0.84, cz + 2.7), (2.6, 0.7, 0.6), material(HAIR, 0.8),
                rotation=(0, side * 0.18, 0))
        ball(parent, (cx, cy - r * 0.98, cz - 1.2), (0.9, 0.9, 1.1), skin, segments=12)
        box(parent, (cx, cy - r * 0.86, cz - 3.1), (2.0, 0.5, 0.45), material(0x7A3028, 0.6))
    kind_head = look["head"]
    top = cz + r
    if kind_head in ("Hair", "Straw", "Crown"):
        ball(parent, (cx, cy + 0.9, cz + 1.6), (r * 1.04, r * 0.98, r * 0.82), material(HAIR, 0.85))
    if kind_head == "Straw":
        straw = material(0xE2C266, 0.9)
        # Worn on the back of the head, so that the face shows under it.
        hat = joint(parent, (cx, cy + 1.2, top - 1.4), (-0.35, 0, 0))
        rod(hat, (0, 0, -0.4), (0, 0, 0.2), 8.6, straw, 28)
        cone(hat, (0, 0, 0), (0, 0, 4.6), 5.6, 3.0, straw)
        rod(hat, (0, 0, 0.5), (0, 0, 1.8), 5.5, material(0x9A2A20, 0.8), 24)
    elif kind_head == "Hood":
        hood = material(look["field"] if look["fieldName"] not in LIGHT_TINCTURES else look["charge"], 0.85)
        if KINDS.get(kind, {}).get("slim"):
            hood = material(0x3A3A48 if look["key"] == "Rogue" else look["field"], 0.85)
        ball(parent, (cx, cy + 1.6, cz + 0.9), (r * 1.14, r * 1.08, r * 1.08), hood)
        cone(parent, (cx, cy + 4, cz + 4), (cx, cy + 9, cz + 1), 3.5, 0.4, hood)
        # A mask over the mouth: a rogue's face is his eyes.
        ball(parent, (cx, cy - r * 0.62, cz - 2.8), (r * 0.86, r * 0.42, r * 0.42), hood)
    elif kind_head == "GreatHelm":
        # An open helm: the face shows in front of it, a gilt nasal over the
        # nose, cheek guards at the sides.
        steel = material(STEEL, 0.32, 0.75)
        rod(parent, (cx, cy + 2.2, cz - r * 0.8), (cx, cy + 2.2, cz + r * 0.75), r * 1.1, steel, 28)
        ball(parent, (cx, cy + 1.2, cz + r * 0.7), (r * 1.1, r * 1.08, r * 0.6), steel)
        box(parent, (cx, cy - r * 0.95, cz + 2.4), (r * 1.5, 1.8, 1.3), steel, bevel=0.3)
        box(parent, (cx, cy - r * 1.04, cz + 0.4), (1.0, 0.8, 4.2), material(GOLD, 0.35, 0.8))
        for side in (-1, 1):
            box(parent, (cx + side * r * 0.82, cy - r * 0.45, cz - 1.6), (1.2, r * 0.9, 4.4), steel, bevel=0.3)
        plume = material(look["charge"] if look["chargeName"] not in LIGHT_TINCTURES else look["field"], 0.8)
        limb(parent, (cx, cy + 0.5, top + 2.5), (cx, cy + 8, top - 5), 2.4, plume)
    elif kind_head == "Crown":
        gold = material(GOLD, 0.3, 0.9)
        rod(parent, (cx, cy, top - 2.6), (cx, cy, top + 0.4), r * 0.9, gold, 32)
        for i in range(8):
            a = i * math.pi / 4
            px, py = cx + math.sin(a) * r * 0.86, cy - math.cos(a) * r * 0.86
            cone(parent, (px, py, top + 0.2), (px, py, top + 3.0), 1.1, 0.0, gold, 8)
        ball(parent, (cx, cy - r * 0.92, top - 1.1), (0.9, 0.5, 0.9), material(0xC01830, 0.2, 0, 0.5), segments=12)


def arm(parent, look, shoulder, side, swing, sleeve, armour, lift=0.0):
    """An arm from its shoulder joint, swung forward by `swing` (radians),
    raised outwards by `lift`; returns the hand's joint."""
    j = joint(parent, shoulder, (swing, side * lift, 0))
    upper = material(STEEL, 0.35, 0.7) if armour else sleeve
    ball(j, (side * 0.4, 0, 0), (2.9, 2.9, 2.6), upper)
    limb(j, (side * 0.5, 0, -0.5), (side * 1.0, 0, -10.0), 2.2, upper)
    hand = joint(j, (side * 1.0, -0.4, -11.0))
    ball(hand, (0, 0, 0), (1.9, 1.9, 1.9), material(IRON, 0.4, 0.6) if armour else material(look["skin"], 0.55))
    return hand


def leg(parent, hip, swing, trousers, armour, kneel=0.0):
    j = joint(parent, hip, (swing, 0, 0))
    cloth = material(STEEL, 0.35, 0.7) if armour else trousers
    limb(j, (0, 0, 0), (0, 0, -11.5), 2.7, cloth)
    knee = joint(j, (0, 0, -11.5), (-kneel, 0, 0))
    limb(knee, (0, 0, 0), (0, 0, -4.5), 2.4, cloth)
    boot = material(0x2C2018 if not armour else IRON, 0.7, 0.5 if armour else 0.0)
    ball(knee, (0, -1.4, -5.2), (2.6, 3.8, 2.0), boot)
    return j


def gear(hand, look, side):
    """What the hero carries in its right hand (side -1), pointing up."""
    g = look["gear"]
    wood, steel = material(WOOD, 0.8), material(STEEL, 0.3, 0.8)
    if g == "Fork":
        rod(hand, (0, 0, -6), (0, 0, 19), 0.7, wood)
        rod(hand, (-2.2, 0, 17.5), (2.2, 0, 17.5), 0.5, material(IRON, 0.5, 0.7))
        for dx in (-2.0, 0.0, 2.0):
            cone(hand, (dx, 0, 17.5), (dx, 0, 23.5), 0.5, 0.1, material(IRON, 0.5, 0.7), 8)
    elif g == "Sword":
        box(hand, (0, 0, 1.2), (4.6, 1.4, 1.0), material(GOLD, 0.3, 0.9))
        box(hand, (0, 0, 8.5), (1.5, 0.45, 13.0), steel)
        cone(hand, (0, 0, 15.0), (0, 0, 17.0), 0.75, 0.0, steel, 4)
    elif g == "Dagger":
        box(hand, (0, 0, 0.9), (2.8, 1.0, 0.8), material(GOLD, 0.3, 0.9))
        box(hand, (0, 0, 4.2), (1.2, 0.4, 6.0), steel)
    elif g == "Spear":
        rod(hand, (0, 0, -8), (0, 0, 20), 0.7, wood)
        cone(hand, (0, 0, 20), (0, 0, 25), 1.4, 0.0, steel, 8)


def shield(hand, look):
    """A heater shield on the left arm, its face to the front, in the look's
    tinctures."""
    front = joint(hand, (1.6, -1.6, 2.0), (0, 0, -0.25))
    rim = material(GOLD, 0.35, 0.8)
    ball(front, (0, 0, 0), (5.8, 1.2, 7.0), material(look["charge"], 0.55), segments=20)
    ball(front, (0, -0.45, 0.2), (4.6, 1.0, 5.6), material(look["field"], 0.55), segments=20)
    ball(front, (0, -1.1, 0.6), (1.4, 0.6, 1.4), rim, segments=12)


def torso(parent, look, kind, params, armour):
    """The body from hips to neck: the tunic in the livery, a belt, and the
    plate over it for an armoured kind."""
    slim = params.get("slim", False)
    width = 6.2 if slim else 6.8
    body = ball(parent, (0, 0, 24.5), (width, 4.6, 8.6), livery_material(look))
    # The livery's pattern spans the tunic's own coordinates: -1 to 1.
    # A sash in the livery's second tincture for a belt.
    belt = material(look["charge"], 0.65)
    rod(parent, (0, 0, 18.3), (0, 0, 20.5), width * 0.95, belt, 28)
    box(parent, (0, -width * 0.66, 19.4), (2.2, 0.8, 1.9), material(GOLD, 0.35, 0.85))
    if armour:
        # A gorget: the surcoat over the plate shows the livery.
        plate = material(STEEL, 0.32, 0.75)
        ball(parent, (0, 0.3, 31.4), (width * 0.62, 3.6, 2.2), plate)
    # A skirt of the tunic below the belt.
    cone(parent, (0, 0, 19.0), (0, 0, 13.6), width * 0.92, width * 1.08, livery_material(look), 24)
    return body


def cape(parent, colour, sway=0.0):
    c = joint(parent, (0, 3.4, 31), (0.12 + sway, 0, 0))
    box(c, (0, 0.8, -9.5), (13.5, 0.9, 19.0), material(colour, 0.8), bevel=0.3)


def standing_figure(root, look, kind, params, step, pose="walk"):
    """A figure on foot at its step of the walk cycle (0 or 1)."""
    armour = params.get("armour", False)
    trousers = material(params.get("trousers", 0x5A4A3A), 0.8)
    swing = 0.62 if step == 0 else -0.62
    bob = joint(root, (0, 0, 0.6 if pose == "walk" else 0.0))
    for side, sgn in ((-1, 1), (1, -1)):
        leg(bob, (side * 3.0, 0, 17.5), sgn * swing, trousers, armour, kneel=0.35 if sgn * swing < 0 else 0.1)
    torso(bob, look, kind, params, armour)
    sleeve = material(look["field"], 0.7)
    right = arm(bob, look, (-8.0, 0, 30.5), -1, -swing * 1.1 if pose == "walk" else -2.6, sleeve, armour, 0.3)
    # A shield is held out from the body.
    left = arm(bob, look, (8.0, 0, 30.5), 1, swing * 1.1 if not look["shield"] else 0.55, sleeve, armour,
               0.3 if not look["shield"] else 0.5)
    # The weapon held upright: its hand turned back against the swing.
    held = joint(right, (0, 0, 0), (-right.parent.rotation_euler.x + (0.5 if pose == "walk" else 2.4), 0, 0))
    gear(held, look, -1)
    if look["shield"]:
        shield(left, look)
    ball(bob, (0, 0.3, 33.2), (2.4, 2.4, 2.0), material(look["skin"], 0.55))
    head(bob, look, kind, (0, -0.2, 39.0))
    if look["cape"]:
        cape(bob, look["charge"] if look["chargeName"] not in LIGHT_TINCTURES else look["field"],
             0.1 if step == 0 else 0.2)
    return bob


def throne(root, step, broken):
    """The King's mechanical throne: a gilded seat on a brass drum that walks
    on four jointed iron legs, a boiler's chimney smoking behind it."""
    gold, iron = material(GOLD, 0.3, 0.9), material(IRON, 0.4, 0.75)
    brass = material(0xB07A30, 0.35, 0.85)
    red = material(0x9A1424, 0.7)
    base = joint(root, (0, 0, 0))
    # The legs: each a thigh out from the drum and a shin down to the ground,
    # the diagonal pairs lifting in turn.
    for i, (sx, sy) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        lifted = (i in (0, 3)) == (step == 0)
        lift = 2.2 if lifted else 0.0
        hip = Vector((sx * 8.5, sy * 6.5, 13.0))
        knee = Vector((sx * 17.0, sy * 8.5, 12.0 + lift))
        foot = Vector((sx * 16.0, sy * 8.5, 0.8 + lift))
        rod(base, hip, knee, 1.3, iron)
        ball(base, knee, (2.0, 2.0, 2.0), brass, segments=16)
        rod(base, knee, foot, 1.1, iron)
        cone(base, foot + Vector((0, 0, 1.4)), foot - Vector((0, 0, 0.8)), 1.2, 2.4, iron, 12)
    # The drum and its gears.
    rod(base, (0, 0, 8.5), (0, 0, 16.5), 10.0, brass, 36)
    torus(base, (0, 0, 16.4), 10.0, 0.8, gold)
    torus(base, (0, 0, 8.6), 10.0, 0.8, iron)
    for side in (-1, 1):
        g = joint(base, (side * 10.4, -2.0, 12.5), (0, math.pi / 2, step * 0.4))
        rod(g, (0, 0, -0.9), (0, 0, 0.9), 3.6, iron, 24)
        for t in range(10):
            a = t * math.pi / 5
            box(g, (math.cos(a) * 3.9, math.sin(a) * 3.9, 0), (1.2, 1.2, 1.6), iron, rotation=(0, 0, a))
        ball(g, (0, 0, -1.0), (1.2, 1.2, 0.6), gold, segments=12)
    # The seat, its cushion, arms and high back.
    box(base, (0, 0.5, 18.0), (17.0, 15.0, 3.2), gold, bevel=0.8)
    box(base, (0, -0.5, 20.2), (13.5, 12.0, 1.8), red, bevel=0.7)
    if broken < 2:
        for side in (-1, 1) if broken == 0 else (1,):
            box(base, (side * 7.6, -0.5, 23.5), (2.2, 12.5, 1.8), gold, bevel=0.5)
            rod(base, (side * 7.6, -5.5, 19.5), (side * 7.6, -5.5, 23.0), 0.8, gold)
        back_top = 44.0 if broken == 0 else 36.0
        box(base, (0, 7.0, (19.0 + back_top) / 2), (15.5, 2.6, back_top - 19.0), gold, bevel=0.8)
        box(base, (0, 5.6, (21.0 + back_top - 2) / 2), (11.5, 0.8, back_top - 23.0), red, bevel=0.3)
        if broken == 0:
            for side in (-1, 0, 1):
                ball(base, (side * 6.5, 7.0, back_top + 1.2 - abs(side) * 0.8), (1.7, 1.7, 1.7), gold, segments=16)
    # The boiler's chimney behind the back, smoking.
    rod(base, (6.0, 11.0, 12.0), (6.0, 11.0, 33.0 if broken == 0 else 26.0), 1.8, iron)
    smoke = material(0xB8B8C0, 0.95)
    for i in range(3):
        h = (34.0 if broken == 0 else 27.0) + i * 3.2 + step * 1.2
        ball(base, (6.0 + i * 1.2, 11.0 + i * 0.8, h), (2.2 + i * 0.6,) * 3, smoke, segments=12)
    return base


def beard(parent):
    """The King's beard, white as his ermine."""
    ball(parent, (0, -5.0, 35.2), (3.6, 1.8, 3.2), material(0xE8E4DA, 0.9), segments=16)


def seated_king(root, look, kind, params, step, summoning):
    """The King on his seat: thighs forward, his sword raised when he summons."""
    seat = joint(root, (0, 0, 21.5 - 13.6))
    trousers = material(params.get("trousers", 0x3A1020), 0.8)
    for side in (-1, 1):
        thigh = joint(seat, (side * 3.0, 0.0, 13.6), (math.pi / 2 - 0.05, 0, 0))
        limb(thigh, (0, 0, 0), (0, 0, -10.0), 2.7, trousers)
        knee = joint(thigh, (0, 0, -10.0), (-math.pi / 2 + 0.1, 0, 0))
        limb(knee, (0, 0, 0), (0, 0, -5.5), 2.4, trousers)
        ball(knee, (0, -1.4, -6.2), (2.6, 3.8, 2.0), material(0x2C2018, 0.7), segments=16)
    torso(seat, look, kind, params, False)
    sleeve = material(look["field"], 0.7)
    right = arm(seat, look, (-7.6, 0, 30.5), -1, -2.7 if summoning else -0.9, sleeve, False, 0.2)
    left = arm(seat, look, (7.6, 0, 30.5), 1, -0.9, sleeve, False, 0.15)
    held = joint(right, (0, 0, 0), (0.9 if not summoning else 2.6, 0, 0))
    gear(held, look, -1)
    ball(seat, (0, 0.3, 33.2), (2.4, 2.4, 2.0), material(look["skin"], 0.55))
    head(seat, look, kind, (0, -0.2, 39.0))
    beard(seat)
    cape(seat, look["field"], 0.05)
    return seat


def star(parent, centre, radius, mat):
    """A five-pointed star standing upright, facing the viewer: a
    champion's mark over his head."""
    mesh = bpy.data.meshes.new("star")
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = radius if i % 2 == 0 else radius * 0.45
        points.append((math.cos(a) * r, 0.0, math.sin(a) * r))
    depth = radius * 0.35
    verts = [(x, -depth, z) for x, _, z in points] + [(x, depth, z) for x, _, z in points]
    verts += [(0, -depth * 1.8, 0), (0, depth * 1.8, 0)]
    faces = []
    for i in range(10):
        j = (i + 1) % 10
        faces.append((20, j, i))
        faces.append((21, 10 + i, 10 + j))
        faces.append((i, j, 10 + j, 10 + i))
    mesh.from_pydata(verts, [], faces)
    mesh.update()
    obj = bpy.data.objects.new("star", mesh)
    bpy.context.collection.objects.link(obj)
    obj.location = centre
    obj.data.materials.append(mat)
    obj.parent = parent
    return obj


# ---------------------------------------------------------------- pictures

# The yaw of each drawn direction: the side view faces east a little
# towards the viewer, the back view north-west.
DIRECTIONS = {"S": 0.0, "SE": 70.0, "N": 180.0, "NW": 225.0}


def parse(art_id):
    """The state, the direction and the form of a picture:
    "UNIT_King_2_WalkingSE" is ("walk", "SE", "2"), "UNIT_Knight_Walking2Death"
    ("death2", "S", "")."""
    tail = art_id.split("_", 2)[-1]
    form = ""
    if tail[:1].isdigit() and tail[1:2] == "_":
        form, tail = tail[0], tail[2:]
    if tail.endswith("Death"):
        return ("death2" if tail.endswith("2Death") else "death"), "S", form
    for state, word in (("summon", "Summon"), ("walk2", "Walking2"), ("walk", "Walking")):
        if tail.startswith(word):
            return state, tail[len(word) :], form
    raise ValueError(art_id + ": no pose of this name in heroes.py")


def build(art_id, frame, frames, looks):
    """Builds the model of one frame (1 to frames) in the empty scene and
    returns the object to turn."""
    kind = kind_of(art_id)
    look = dict(looks[kind])
    params = dict(KINDS[kind])
    state, direction, form = parse(art_id)
    if state in ("walk2", "death2") and kind == "Knight":
        # The knight who has shed his plate fights on in his tunic.
        params["armour"] = False
        look["head"] = "Hair"
        look["shield"] = False
    root = joint(None, (0, 0, 0))
    scale = params["scale"]
    step = (frame - 1) % 2
    dying = state.startswith("death")
    if dying:
        progress = (frame - 1) / max(1, frames - 1)
    turn = joint(root, (0, 0, 0), (0, 0, math.radians(DIRECTIONS.get(direction, 0.0))))
    fall = joint(turn, (0, 0, 0))
    body = joint(fall, (0, 0, 0))
    body.scale = (scale, scale, scale)
    if kind == "King" and (state == "summon" or form in ("1", "2")):
        throne(body, step, 1 if form == "2" else 0)
        seated_king(body, look, kind, params, step, state == "summon")
    elif kind == "King":
        # Thrown from his broken throne, the King fights on foot, as tall as
        # his seat stood.
        body.scale = (params["onFoot"],) * 3
        figure = standing_figure(body, look, kind, params, step, "walk")
        beard(figure)
    else:
        if look["rank"] == "champion":
            # A champion stands a head taller than his men, his star over him.
            body.scale = (scale * CHAMPION_SCALE,) * 3
            if not dying:
                # Not turned with him: it faces the viewer from every side.
                star(root, (0, 0, 55.0 * scale * CHAMPION_SCALE), 4.2, material(GOLD, 0.3, 0.6, 0.6))
        standing_figure(body, look, kind, params, step, "walk")
    if dying:
        # Struck, the hero sags and falls on his back, turned to the side.
        eased = 1 - (1 - min(1.0, progress * 1.5)) ** 2
        fall.rotation_euler = (math.radians(-84) * eased, 0, math.radians(30) * eased)
        fall.location = (0, 0, 2.2 * eased)
    return root
