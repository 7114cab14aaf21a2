# The attacking heroes as models: a figure built from primitives after its
# row of the hero looks table (build, headgear, gear, livery), posed for a
# picture of the catalogue (its direction, its step, how far it has fallen)
# and lit as the ground is lit. Run by render.py inside Blender.
#
# The model's unit is one design unit; the figure stands on the origin
# facing south (towards the camera, -Y) before it is turned.
import math
import re

import bpy
from mathutils import Vector

import figures
from figures import BOSS_SCALE, CHAMPION_SCALE, DIRECTIONS, PLAIN_SCALE, Picture, holdout, star
from shapes import rgb, material, ball, limb, cone, rod, box, torus, joint

# The scene's looks are the figures' table.
read_looks = figures.read_looks

# The tables the pictures are made from besides the render step's own files.
INPUTS = ["tools/atlasgen/HeroLooks.h", "data/defs/SpawnerDefs.xml", "tools/render/scenes/figures.py"]

INK = 0x141822
# The heraldic gold of the looks table: crowns, hilts, trims and the throne.
GOLD = 0xFFD447
STEEL = 0xC8D0DC
IRON = 0x6A7380
WOOD = 0x7A4E26
LEATHER = 0x4A3020
HAIR = 0x5A3A1E
# A dwarf's size beside a man's of his rank.
DWARF_SCALE = 1.1

# ---------------------------------------------------------------- the looks


LIGHT_TINCTURES = {"White", "Gold", "Sky"}

# How a kind's figure is built beyond its row of the looks table, by the
# kind's name in its art ids. `trousers` and `robe` are a colour, or "field"
# or "charge" for one of the livery's tinctures; `mantle` lays a short cloak in one of
# them over a bare back; `helm` enamels the helmet in one; `cowl` draws the
# hood up; `tall` is its size beside its rank's; `armour` dresses arms and
# legs in plate; `robe` hides the legs under a gown to the ground; `slim`
# narrows the body; `wings`, `kite` or `rotor` carry it through the air;
# `mount` seats it on a beast or a machine; `pelt` lays a fur over bare
# shoulders (`bracers` colours its bracers in a tincture); `cap` colours a
# cap in one of the tinctures.
KINDS = {
    "Peasant": {"trousers": 0x8A6A40},
    "Rogue": {"trousers": 0x2A2A34, "slim": True},
    "MasterThief": {"trousers": 0x2A1E34, "slim": True},
    "Knight": {"armour": True},
    "King": {"onFoot": 1.62, "trousers": 0x3A1020},
    "Guard": {"armour": True, "trousers": 0x2A3A60},
    "Valkyrie": {"armour": True, "wings": 0xF4F2EA, "braids": True, "helm": "charge"},
    "Bard": {"trousers": 0x5A2A6A},
    "Monk": {"robe": 0x8A5A2A, "cowl": True},
    "Paladin": {"armour": True},
    "KiteDruid": {"robe": 0x3A5A2A, "kite": True, "beard": 0xD8D4C8},
    "Ninja": {"trousers": 0x16161C, "slim": True},
    "Dendrologist": {"trousers": "charge", "beard": 0x6A4A2A},
    "Wizard": {"robe": "charge", "beard": 0xE8E4DA},
    "Engineer": {"trousers": 0x4A4A50, "goggles": True},
    "Barbarian": {"trousers": "field", "bare": True, "beard": 0xA8501A, "mantle": "field", "pelt": 0x6A5038},
    "Amazon": {"trousers": "field", "braids": True, "bare": True, "mantle": "charge"},
    "Priestess": {"robe": 0xF0ECE4},
    "Pirate": {"trousers": 0x2A2A3A, "beard": 0x2A1A10},
    "Diver": {"trousers": 0x2A3A4A, "goggles": True},
    "Cook": {"trousers": 0x3A3A3A, "belly": True},
    "Blacksmith": {"trousers": 0x3A2A1A, "apron": True, "bare": True, "beard": 0x3A2A1A},
    "Templar": {"armour": True},
    "IronGuard": {"armour": True, "rotor": True},
    "Berserk": {"trousers": 0x5A3A20, "bare": True, "beard": 0xC06A20, "mantle": "field", "pelt": 0x4A3A2E, "helm": "field"},
    # The raging berserk is the berserk grown: as large as before.
    # His rage darkens his hair and reddens his skin.
    "BerserkN": {"trousers": 0x5A3A20, "bare": True, "beard": 0xC06A20, "hair": 0x4A2A18, "glow": 0xE01848,
                 "rank": "champion", "mantle": "field", "helm": "field", "pelt": 0x4A3A2E, "bracers": "field"},
    "Smuggler": {"trousers": 0x3A3A2A},
    # The bosses, each in a body or seat of his own.
    "General": {"armour": True, "mount": "horse"},
    "HighPriest": {"robe": 0xF6F4EC, "halo": True, "beard": 0xE8E4DA},
    "ArchDruid": {"robe": 0x2A5A24, "antlers": True, "beard": 0xE8E4DA},
    "Archmage": {"robe": 0x3A1060, "orbs": True, "beard": 0xE8E4DA},
    "Queen": {"robe": 0x6A2A8A, "braids": True, "fur": True},
    # The dwarves: short and broad, bearded.
    "DwarfFootmanShield": {"dwarf": True, "armour": True, "beard": 0xA8501A},
    "DwarfFootman": {"dwarf": True, "armour": True, "beard": 0x6A4A2A, "helm": "charge"},
    "DwarfCommande": {"dwarf": True, "armour": True, "beard": 0xE8E4DA},
    "DwarfDrillMaster": {"dwarf": True, "beard": 0x3A2A1A, "goggles": True},
    "DwarfEngeneer": {"dwarf": True, "beard": 0xC06A20, "goggles": True},
    "DwarfSapper": {"dwarf": True, "beard": 0x6A4A2A},
    "DwarfSupplier": {"dwarf": True, "beard": 0xA8501A, "belly": True, "cap": "charge"},
    "DwarfWorker": {"dwarf": True, "beard": 0x3A2A1A, "lamp": True},
    "KingBeer": {"dwarf": True, "beard": 0xC06A20, "belly": True, "barrels": True},
    # The Mine King's beard is black with the pits' soot; the Mithril King,
    # in his bright mail, stands a head over the other two.
    "KingMine": {"dwarf": True, "fur": True, "beard": 0x2E2A28, "hunched": True, "lamp": True},
    "KingMithril": {"dwarf": True, "beard": 0xE8E4DA, "armour": True, "mithril": True, "tall": 1.15},
}

KINDS["DwarfEngeneerr"] = KINDS["DwarfEngeneer"]

def kind_of(art_id):
    name = art_id[len("UNIT_") :] if art_id.startswith("UNIT_") else art_id
    for key in sorted(KINDS, key=len, reverse=True):
        if name.startswith(key + "_"):
            return key
    raise ValueError(art_id + ": no model of this kind in heroes.py")


LOOK_OF = {
    "DwarfEngeneer": "DwarfEngineer",
    "DwarfEngeneerr": "DwarfEngineer",
    "DwarfWorker": "DwarfMiner",
    "KingBeer": "DwarfKingBeer",
    "KingMine": "DwarfKingMine",
    "KingMithril": "DwarfKingMitril",
}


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


# ---------------------------------------------------------------- the figure

# A plain person's heights: hips, shoulders and the middle of the head; a
# dwarf stands on short legs with the same body and head, broader.
HIP = 17.5
DWARF_HIP = 10.0
SHOULDER = 30.5
HEAD = 39.0
HEAD_RADIUS = 6.2


def tincture(look, colour):
    """A colour of the kinds table: a number, or a tincture of the livery."""
    return look[colour] if colour in ("field", "charge") else colour


def dark_of(look):
    """The look's dark tincture: hoods, capes and plumes wear it."""
    return look["field"] if look["fieldName"] not in LIGHT_TINCTURES else look["charge"]


def light_of(look):
    return look["charge"] if look["fieldName"] not in LIGHT_TINCTURES else look["field"]


def face(parent, look, centre, params):
    """Eyes with their whites, brows, a nose and a mouth, looking south."""
    skin = material(look["skin"], 0.55)
    cx, cy, cz = centre
    r = HEAD_RADIUS
    white, dark = material(0xFAFAF4, 0.3), material(0x141018, 0.25)
    brow = material(params.get("beard", HAIR), 0.8)
    for side in (-1, 1):
        ball(parent, (cx + side * 2.3, cy - r * 0.84, cz + 0.2), (1.6, 0.8, 1.8), white, segments=16)
        ball(parent, (cx + side * 2.25, cy - r * 0.97, cz + 0.1), (0.95, 0.5, 1.1), dark, segments=12)
        box(parent, (cx + side * 2.3, cy - r * 0.84, cz + 2.7), (2.6, 0.7, 0.6), brow, rotation=(0, side * 0.18, 0))
    ball(parent, (cx, cy - r * 0.98, cz - 1.2), (0.9, 0.9, 1.1), skin, segments=12)
    if "beard" not in params:
        box(parent, (cx, cy - r * 0.86, cz - 3.1), (2.0, 0.5, 0.45), material(0x7A3028, 0.6))
    if params.get("goggles"):
        brass = material(0xB07A30, 0.35, 0.85)
        for side in (-1, 1):
            torus(parent, (cx + side * 2.4, cy - r * 0.78, cz + 4.2), 1.5, 0.5, brass, rotation=(math.pi / 2, 0, 0))
        rod(parent, (cx - r, cy, cz + 4.0), (cx + r, cy, cz + 4.0), 0.5, material(LEATHER, 0.8))


def beard_of(parent, centre, colour, long=False):
    cx, cy, cz = centre
    hair = material(colour, 0.9)
    ball(parent, (cx, cy - 4.6, cz - 3.9), (4.2, 2.4, 3.6 if not long else 5.0), hair, segments=16)
    if long:
        cone(parent, (cx, cy - 5.0, cz - 6.0), (cx, cy - 5.6, cz - 11.5), 3.2, 0.8, hair, 12)
    ball(parent, (cx, cy - 5.6, cz - 1.6), (2.6, 1.2, 0.9), hair, segments=12)


def head(parent, look, kind, centre, params):
    """A head with a face looking south and what the kind wears on it."""
    skin = material(look["skin"], 0.55)
    cx, cy, cz = centre
    r = HEAD_RADIUS
    ball(parent, centre, (r, r * 0.95, r), skin)
    face(parent, look, centre, params)
    if "beard" in params:
        beard_of(parent, centre, params["beard"], params.get("dwarf", False) or look["rank"] == "boss")
    kind_head = "Hood" if params.get("cowl") else look["head"]
    top = cz + r
    if kind_head not in ("Hood", "Mask", "GreatHelm") and not params.get("bald"):
        # Hair over the nape: seen from behind or from the side, the back of
        # the head is hair, and only the face is skin.
        nape = material(params.get("hair", params.get("beard", HAIR)), 0.85)
        ball(parent, (cx, cy + r * 0.42, cz - 0.8), (r * 0.99, r * 0.62, r * 0.86), nape)
    hair = material(params.get("hair", params.get("beard", HAIR)), 0.85)
    if kind_head in ("Hair", "Straw", "Crown", "Wreath", "Feather", "Bandana", "Chef", "Cap") and not params.get("bald"):
        ball(parent, (cx, cy + 0.9, cz + 1.6), (r * 1.04, r * 0.98, r * 0.82), hair)
    if params.get("bald"):
        torus(parent, (cx, cy + 0.4, cz + 2.2), r * 0.9, 1.1, hair, rotation=(0.25, 0, 0))
    if params.get("braids"):
        for side in (-1, 1):
            limb(parent, (cx + side * r * 0.8, cy + 2.0, cz), (cx + side * r * 0.9, cy + 2.6, cz - 11), 1.5, hair)
    if kind_head == "Straw":
        straw = material(0xE2C266, 0.9)
        # Worn on the back of the head, so that the face shows under it.
        hat = joint(parent, (cx, cy + 1.2, top - 1.4), (-0.35, 0, 0))
        rod(hat, (0, 0, -0.4), (0, 0, 0.2), 8.6, straw, 28)
        cone(hat, (0, 0, 0), (0, 0, 4.6), 5.6, 3.0, straw)
        rod(hat, (0, 0, 0.5), (0, 0, 1.8), 5.5, material(0x9A2A20, 0.8), 24)
    elif kind_head in ("Hood", "Mask"):
        hood = material(dark_of(look), 0.85)
        if params.get("slim") or kind_head == "Mask":
            hood = material(0x3A3A48 if look["key"] in ("Rogue", "Ninja") else dark_of(look), 0.85)
        ball(parent, (cx, cy + 1.6, cz + 0.9), (r * 1.14, r * 1.08, r * 1.08), hood)
        cone(parent, (cx, cy + 4, cz + 4), (cx, cy + 9, cz + 1), 3.5, 0.4, hood)
        if params.get("slim") or kind_head == "Mask":
            # A mask over the mouth: a thief's face is his eyes.
            ball(parent, (cx, cy - r * 0.62, cz - 2.8), (r * 0.86, r * 0.42, r * 0.42), hood)
        if kind_head == "Mask":
            box(parent, (cx, cy - r * 0.7, cz + 3.4), (r * 1.9, 1.2, 1.0), material(light_of(look), 0.7))
    elif kind_head in ("Helmet", "Horned"):
        metal = tincture(look, params["helm"]) if "helm" in params else STEEL if not params.get("mithril") else 0xD8F0FF
        steel = material(metal, 0.3, 0.8)
        # An open helm over the crown and the nape, its rim above the brows:
        # the face shows under it.
        ball(parent, (cx, cy + 1.4, cz + 2.6), (r * 1.08, r * 1.02, r * 0.85), steel)
        rod(parent, (cx, cy + 0.8, cz + 2.7), (cx, cy + 0.8, cz + 3.7), r * 1.14, steel, 28)
        box(parent, (cx, cy - r * 1.04, cz + 0.4), (1.0, 0.8, 4.0), steel)
        if kind_head == "Horned":
            bone = material(0xEDE2C6, 0.5)
            for side in (-1, 1):
                h = joint(parent, (cx + side * r * 0.95, cy, cz + 3.5), (0, side * 0.9, 0))
                cone(h, (0, 0, 0), (0, 0, 7.5), 1.7, 0.2, bone, 12)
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
        plume = material(dark_of(look) if look["key"] != "Templar" else 0xF6F4EC, 0.8)
        limb(parent, (cx, cy + 0.5, top + 2.5), (cx, cy + 8, top - 5), 2.4, plume)
    elif kind_head == "Crown":
        gold = material(GOLD, 0.3, 0.9)
        rod(parent, (cx, cy, top - 2.6), (cx, cy, top + 0.4), r * 0.9, gold, 32)
        for i in range(8):
            ang = i * math.pi / 4
            px, py = cx + math.sin(ang) * r * 0.86, cy - math.cos(ang) * r * 0.86
            cone(parent, (px, py, top + 0.2), (px, py, top + 3.0), 1.1, 0.0, gold, 8)
        ball(parent, (cx, cy - r * 0.92, top - 1.1), (0.9, 0.5, 0.9), material(0xC01830, 0.2, 0, 0.5), segments=12)
        if params.get("lamp"):
            lamp(parent, (cx, cy - r * 0.5, top + 3.6))
    elif kind_head == "PointHat":
        hat = material(dark_of(look), 0.8)
        rod(parent, (cx, cy, top - 2.2), (cx, cy, top - 1.4), r * 1.5, hat, 32)
        tip = joint(parent, (cx, cy, top - 1.6), (-0.3, 0, 0))
        cone(tip, (0, 0, 0), (0, 0, 11), r * 1.02, 0.3, hat, 24)
        # A gilt band round the crown of the hat.
        torus(tip, (0, 0, 1.1), r * 0.95, 1.1, material(GOLD, 0.3, 0.85))
        for i in range(3):
            star_dot = material(GOLD, 0.3, 0.6, 0.4)
            ball(tip, (math.sin(i * 2.1) * 3.0, -3.6 + i * 0.8, 2.0 + i * 2.8), (0.9,) * 3, star_dot, segments=8)
    elif kind_head == "Mitre":
        white = material(0xF6F4EC, 0.6)
        box(parent, (cx, cy, top + 3.0), (r * 1.5, r * 1.1, 10), white, bevel=1.2)
        cone(parent, (cx, cy, top + 7.5), (cx, cy, top + 11.0), r * 0.74, 0.3, white, 4)
        box(parent, (cx, cy - r * 0.56, top + 3.5), (1.4, 0.6, 9), material(GOLD, 0.3, 0.85))
        box(parent, (cx, cy - r * 0.56, top + 3.5), (6.0, 0.6, 1.4), material(GOLD, 0.3, 0.85))
    elif kind_head == "Bandana":
        cloth = material(dark_of(look), 0.8)
        ball(parent, (cx, cy + 0.6, cz + 2.6), (r * 1.08, r * 1.04, r * 0.7), cloth)
        for side in (-0.5, 0.5):
            limb(parent, (cx + 1, cy + r, cz + 2), (cx + 2 + side * 4, cy + r + 3, cz - 3), 0.9, cloth)
    elif kind_head == "Chef":
        white = material(0xFAFAF6, 0.7)
        rod(parent, (cx, cy + 0.3, top - 3.0), (cx, cy + 0.3, top + 1.5), r * 0.95, white, 24)
        ball(parent, (cx, cy + 0.3, top + 4.0), (r * 1.2, r * 1.15, 3.6), white)
    elif kind_head == "Feather":
        capcol = material(dark_of(look), 0.75)
        ball(parent, (cx, cy + 0.2, top - 1.0), (r * 1.05, r * 1.0, 2.6), capcol)
        rod(parent, (cx, cy + 0.2, top - 2.4), (cx, cy + 0.2, top - 1.6), r * 1.5, capcol, 28)
        limb(parent, (cx - 3, cy + 1, top), (cx - 7, cy + 5, top + 9), 1.3, material(0xD03020 if look["key"] != "Bard" else 0xF6F4EC, 0.7))
    elif kind_head == "Wreath":
        leaf = material(0x3A8A2A, 0.7)
        for i in range(12):
            ang = i * math.pi / 6
            ball(parent, (cx + math.sin(ang) * r * 0.95, cy - math.cos(ang) * r * 0.92, top - 2.8),
                 (1.5, 1.5, 0.9), leaf, rotation=(0, 0, ang), segments=8)
    elif kind_head == "Cap":
        capcol = material(tincture(look, params["cap"]) if "cap" in params else dark_of(look), 0.8)
        ball(parent, (cx, cy + 0.4, cz + 2.8), (r * 1.07, r * 1.02, r * 0.72), capcol)
        box(parent, (cx, cy - r * 0.95, cz + 3.2), (r * 1.3, 3.4, 0.7), capcol)
        if params.get("lamp"):
            lamp(parent, (cx, cy - r * 0.9, cz + 5.4))
    if params.get("antlers"):
        bone = material(0xD4CEC2, 0.6)
        for side in (-1, 1):
            base = Vector((cx + side * r * 0.7, cy, top - 1.5))
            tip = base + Vector((side * 7, 0.5, 10))
            rod(parent, base, tip, 0.9, bone)
            for t in (0.45, 0.75):
                p = base + (tip - base) * t
                rod(parent, p, p + Vector((side * 0.5, -0.8, 4.5)), 0.6, bone)


def lamp(parent, at):
    rod(parent, Vector(at) + Vector((0, 0, -1.2)), Vector(at) + Vector((0, 0, 1.2)), 1.5, material(IRON, 0.4, 0.7))
    ball(parent, Vector(at) + Vector((0, -1.2, 0)), (1.2, 0.8, 1.2), material(0xFFE080, 0.3, 0, 6.0), segments=12)


def arm(parent, look, shoulder, side, swing, sleeve, armour, lift=0.0, hand_colour=None):
    """An arm from its shoulder joint, swung forward by `swing` (radians),
    raised outwards by `lift`; returns the hand's joint."""
    j = joint(parent, shoulder, (swing, side * lift, 0))
    upper = armour or sleeve
    ball(j, (side * 0.4, 0, 0), (2.9, 2.9, 2.6), upper)
    limb(j, (side * 0.5, 0, -0.5), (side * 1.0, 0, -10.0), 2.2, upper)
    hand = joint(j, (side * 1.0, -0.4, -11.0))
    ball(hand, (0, 0, 0), (1.9, 1.9, 1.9), hand_colour or material(look["skin"], 0.55))
    return hand


def leg(parent, hip, swing, trousers, boot, length=1.0, kneel=0.0):
    j = joint(parent, hip, (swing, 0, 0))
    limb(j, (0, 0, 0), (0, 0, -11.5 * length), 2.7 + (1 - length) * 1.2, trousers)
    knee = joint(j, (0, 0, -11.5 * length), (-kneel, 0, 0))
    limb(knee, (0, 0, 0), (0, 0, -4.5 * length), 2.4 + (1 - length) * 1.0, trousers)
    ball(knee, (0, -1.4, -4.5 * length - 0.7), (2.6, 3.8, 2.0), boot)
    return j


def gear(hand, look, side):
    """What the hero carries in his right hand, pointing up."""
    g = look["gear"]
    wood, steel = material(WOOD, 0.8), material(STEEL, 0.3, 0.8)
    iron = material(IRON, 0.5, 0.7)
    if g == "Fork":
        rod(hand, (0, 0, -6), (0, 0, 19), 0.7, wood)
        rod(hand, (-2.2, 0, 17.5), (2.2, 0, 17.5), 0.5, iron)
        for dx in (-2.0, 0.0, 2.0):
            cone(hand, (dx, 0, 17.5), (dx, 0, 23.5), 0.5, 0.1, iron, 8)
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
    elif g == "Staff":
        rod(hand, (0, 0, -12), (0, 0, 17), 0.8, wood)
        glow = {"Archmage": 0xC080FF, "Wizard": 0x80C0FF, "ArchDruid": 0x60F080, "HighPriest": GOLD}.get(look["key"], 0xF0E0A0)
        ball(hand, (0, 0, 19), (2.2, 2.2, 2.2), material(glow, 0.2, 0, 3.0), segments=16)
        torus(hand, (0, 0, 17.6), 1.6, 0.5, material(GOLD, 0.3, 0.9))
    elif g == "Hammer":
        rod(hand, (0, 0, -3), (0, 0, 12), 0.7, wood)
        box(hand, (0, 0, 13), (6.5, 3.2, 3.2), iron, bevel=0.5)
    elif g == "Pick":
        rod(hand, (0, 0, -3), (0, 0, 13), 0.7, wood)
        for sx in (-1, 1):
            cone(hand, (0, 0, 13), (sx * 6.5, 0, 11), 1.3, 0.2, iron, 8)
    elif g == "Axe":
        rod(hand, (0, 0, -3), (0, 0, 14), 0.7, wood)
        blade = joint(hand, (-2.4, 0, 12))
        ball(blade, (0, 0, 0), (3.6, 0.7, 3.8), steel, segments=16)
    elif g == "Bow":
        wood2 = material(0x9A6A30, 0.7)
        for t in range(8):
            a0, a1 = -1.1 + t * 0.275, -1.1 + (t + 1) * 0.275
            rod(hand, (math.cos(a0) * 10 - 10, 0, math.sin(a0) * 12), (math.cos(a1) * 10 - 10, 0, math.sin(a1) * 12), 0.7, wood2, 8)
        rod(hand, (math.cos(-1.1) * 10 - 10, 0, -10.7), (math.cos(1.1) * 10 - 10, 0, 10.7), 0.2, material(0xF0F0E0, 0.6))
    elif g == "Lute":
        body = joint(hand, (3, -2, 3), (0, 0.9, 0))
        ball(body, (0, 0, 0), (4.0, 1.8, 5.0), material(0xB07A30, 0.5), segments=16)
        rod(body, (0, 0, 3), (0, 0, 12), 0.7, material(0x5A3A1A, 0.6))
    elif g == "Ladle":
        rod(hand, (0, 0, -3), (0, 0, 11), 0.5, steel)
        ball(hand, (0, -1, 12), (2.2, 2.2, 1.4), steel, segments=16)
    elif g == "Banner":
        # A short standard: its top no higher than a helm's plume.
        rod(hand, (0, 0, -10), (0, 0, 17), 0.7, wood)
        box(hand, (6.0, 0, 11.5), (12, 0.5, 10), livery_material(look), bevel=0.2)
        ball(hand, (0, 0, 17.5), (1.0, 1.0, 1.0), material(GOLD, 0.3, 0.9), segments=10)
    elif g == "Book":
        box(hand, (0, -1.5, 2.5), (5, 2.2, 6.5), material(0x6A1A1A, 0.6), bevel=0.4)
        box(hand, (0, -2.7, 2.5), (1.6, 0.3, 3), material(GOLD, 0.3, 0.9))
    elif g == "Keg":
        keg = joint(hand, (0, 0, 4), (0, math.pi / 2, 0))
        rod(keg, (0, 0, -3.2), (0, 0, 3.2), 3.3, material(0x8A5A2A, 0.7), 16)
        for z in (-2, 2):
            torus(keg, (0, 0, z), 3.3, 0.4, iron)
    elif g == "Bomb":
        ball(hand, (0, -1, 3), (3.0, 3.0, 3.0), material(0x202024, 0.35, 0.4), segments=16)
        rod(hand, (0, -1, 6), (0.8, -1, 7.8), 0.4, material(0xC0A070, 0.8))
        ball(hand, (0.9, -1, 8.2), (0.8, 0.8, 0.8), material(0xFFB040, 0.3, 0, 6.0), segments=8)
    elif g == "Wrench":
        rod(hand, (0, 0, -2), (0, 0, 9), 0.8, steel)
        torus(hand, (0, 0, 10.5), 1.8, 0.8, steel, rotation=(math.pi / 2, 0, 0))


def shield(hand, look):
    """A heater shield on the left arm, its face to the front, in the look's
    tinctures."""
    front = joint(hand, (1.6, -1.6, 2.0), (0, 0, -0.25))
    rim = material(GOLD, 0.35, 0.8)
    ball(front, (0, 0, 0), (5.8, 1.2, 7.0), material(look["charge"], 0.55), segments=20)
    ball(front, (0, -0.45, 0.2), (4.6, 1.0, 5.6), material(look["field"], 0.55), segments=20)
    ball(front, (0, -1.1, 0.6), (1.4, 0.6, 1.4), rim, segments=12)


def torso(parent, look, kind, params, plate):
    """The body from hips to neck: the tunic in the livery, a belt, and the
    plate over it for an armoured kind."""
    width = 6.2 if params.get("slim") else 6.8
    body = ball(parent, (0, 0, 24.5), (width, 4.6, 8.6), livery_material(look))
    if params.get("belly"):
        ball(parent, (0, -2.4, 22.0), (width * 0.95, 4.2, 5.2), livery_material(look))
    belt = material(look["charge"] if look["key"] != "Blacksmith" else LEATHER, 0.65)
    rod(parent, (0, 0, 18.3), (0, 0, 20.5), width * 0.95, belt, 28)
    box(parent, (0, -width * 0.66 - (2.4 if params.get("belly") else 0), 19.4), (2.2, 0.8, 1.9), material(GOLD, 0.35, 0.85))
    if plate:
        # Pauldrons and a gorget: the surcoat over the plate shows the livery.
        ball(parent, (0, 0.3, 31.4), (width * 0.62, 3.6, 2.2), plate)
    if params.get("apron"):
        # A smith's apron from the belt down, the tunic showing above it.
        box(parent, (0, -4.6, 14.0), (8.5, 0.6, 11), material(LEATHER, 0.7), bevel=0.3)
    if params.get("fur"):
        torus(parent, (0, 0.5, 31.5), 5.0, 2.2, material(0xF2EEE4, 0.95))
    if params.get("mithril"):
        ball(parent, (0, -0.6, 25.0), (width * 1.03, 4.5, 7.6), plate)
        ball(parent, (0, -4.4, 26.0), (2.8, 0.8, 2.8), material(0x60C0FF, 0.2, 0, 2.0), segments=12)
    # A skirt of the tunic below the belt.
    if not params.get("robe"):
        cone(parent, (0, 0, 19.0), (0, 0, 13.6), width * 0.92, width * 1.08, livery_material(look), 24)
    return body


def cape(parent, colour, sway=0.0, length=19.0):
    c = joint(parent, (0, 3.4, 31), (0.12 + sway, 0, 0))
    box(c, (0, 0.8, -length / 2), (13.5, 0.9, length), material(colour, 0.8), bevel=0.3)


def wings(parent, colour, flap, metal=False):
    """A pair of wings from the shoulder blades, spread and beating."""
    mat = material(colour, 0.35 if metal else 0.8, 0.8 if metal else 0.0)
    for side in (-1, 1):
        w = joint(parent, (side * 3, 4.5, 29), (0, side * (0.35 + flap), side * 0.5))
        for i in range(4):
            ball(w, (side * (4 + i * 4.2), 0.5, 1.5 - i * 1.6), (5.0 - i * 0.5, 0.8, 2.6 + i * 0.8), mat,
                 rotation=(0, side * (0.3 + i * 0.18), 0), segments=14)


def rotor(parent, step):
    iron, steel = material(IRON, 0.4, 0.75), material(STEEL, 0.3, 0.8)
    rod(parent, (0, 5.5, 22), (0, 5.5, 32), 2.6, material(0xB07A30, 0.35, 0.85), 16)
    rod(parent, (0, 5.5, 32), (0, 5.5, 41 + 4), 0.6, iron)
    hub = joint(parent, (0, 5.5, 45.5), (0, 0, 0.5 + step * 0.8))
    for blade in range(2):
        box(hub, (0, 0, 0), (30, 2.4, 0.5), steel, rotation=(0, 0, blade * math.pi / 2))


def kite(parent, look, step):
    """The druid's kite: a leaf-green diamond on its frame over his head,
    the string in his hands."""
    k = joint(parent, (0, 14.0, 44.0 + step * 1.2), (0.5, 0, 0.1 - step * 0.2))
    mesh = bpy.data.meshes.new("kite")
    verts = [(0, 0, 10), (8, 0, 1), (0, 0, -12), (-8, 0, 1)]
    mesh.from_pydata(verts, [], [(0, 1, 2, 3)])
    mesh.update()
    obj = bpy.data.objects.new("kite", mesh)
    bpy.context.collection.objects.link(obj)
    obj.parent = k
    obj.data.materials.append(livery_material(look))
    obj.modifiers.new("thick", "SOLIDIFY").thickness = 0.6
    wood = material(WOOD, 0.8)
    rod(k, (0, -0.5, 10), (0, -0.5, -12), 0.4, wood)
    rod(k, (-8, -0.5, 1), (8, -0.5, 1), 0.4, wood)
    for i in range(3):
        ball(k, (0.8 * (i % 2 * 2 - 1), 0, -14 - i * 3.5), (1.4, 0.4, 0.9), material(GOLD, 0.6), segments=8)


def robe(parent, colour, hip, swing):
    """A gown from the belt to the ground, swinging with the step."""
    r = joint(parent, (0, 0, hip + 2.0), (swing * 0.08, 0, 0))
    cone(r, (0, 0, 0), (0, 0, -hip - 1.5), 6.9, 9.4, material(colour, 0.8), 28)
    torus(r, (0, 0, -hip - 1.0), 9.2, 1.0, material(GOLD, 0.4, 0.8))


def glow_rings(parent, colour, frame, height=46.0):
    """A swirl of light about a figure that changes its shape or gathers
    a spell."""
    mat = material(colour, 0.3, 0.0, 1.2)
    for i in range(3):
        # The lowest ring clear of the ground, so that its near side is not
        # drawn below the feet.
        z = 10 + i * height / 3 + frame * 3
        torus(parent, (0, 0, z), 12.5 - i * 1.5, 0.55, mat, rotation=(0.25, 0.15 * (i - 1), i * 0.7))
    for i in range(6):
        ang = i * math.pi / 3 + frame * 0.5
        ball(parent, (math.cos(ang) * 13, math.sin(ang) * 6, 12 + (i * 7 + frame * 4) % height), (1.1,) * 3, mat, segments=8)


def dome(parent, colour):
    """A shield of light over the figure."""
    mat = bpy.data.materials.new("dome")
    mat.use_nodes = True
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    mix = nodes.new("ShaderNodeMixShader")
    transparent = nodes.new("ShaderNodeBsdfTransparent")
    emission = nodes.new("ShaderNodeEmission")
    emission.inputs["Color"].default_value = rgb(colour)
    emission.inputs["Strength"].default_value = 1.6
    mix.inputs["Fac"].default_value = 0.28
    links.new(transparent.outputs[0], mix.inputs[1])
    links.new(emission.outputs[0], mix.inputs[2])
    links.new(mix.outputs[0], nodes["Material Output"].inputs["Surface"])
    ball(parent, (0, 0, 14), (17, 17, 36), mat, segments=32)


# The poses: how a picture's state holds the arms (the right's swing, the
# left's swing and lift), and whether the legs walk.
POSES = {
    "walk": None,
    "raise": (-2.7, -0.5, 0.3),
    "pray": (-1.5, -1.5, 0.1),
    "throw": (2.2, -0.6, 0.4),
    "protect": (-0.8, -1.6, 0.6),
    "smash": (-2.9, -2.9, 0.1),
}


def pose_arms(pose, step, swing):
    """The arms' swings for a pose at a step: walking, they swing against
    the legs; else they hold the pose, the second step further on."""
    if pose == "walk":
        return -swing * 1.1, swing * 1.1, 0.3
    right, left, lift = POSES[pose]
    if pose == "throw" and step == 1:
        right = -2.2
    elif pose in ("smash",) and step == 1:
        right, left = -1.2, -1.2
    else:
        right += 0.2 * step
        left += 0.1 * step
    return right, left, lift


def standing_figure(root, look, kind, params, step, pose="walk", flying=False):
    """A figure on foot at its step of the walk cycle (0 or 1), holding its
    pose."""
    dwarf = params.get("dwarf", False)
    hip = DWARF_HIP if dwarf else HIP
    plate = None
    if params.get("armour"):
        plate = material(STEEL if not params.get("mithril") else 0xD8F0FF, 0.3, 0.78)
    trousers = plate or material(tincture(look, params.get("trousers", 0x5A4A3A)), 0.8)
    boot = material(IRON, 0.45, 0.6) if plate else material(0x2C2018, 0.7)
    walking = pose == "walk" and not flying
    swing = (0.62 if step == 0 else -0.62) if walking else (0.25 if step == 0 else -0.25) if flying else 0.0
    bob = joint(root, (0, 0, 0.6 if walking and step == 1 else 0.0))
    if flying:
        # Legs trailing, a little bent.
        for side in (-1, 1):
            leg(bob, (side * 3.0, 0, hip), 0.45 + side * swing * 0.4, trousers, boot, hip / HIP, kneel=0.4)
    elif params.get("robe"):
        robe(bob, tincture(look, params["robe"]), hip, swing)
        for side, sgn in ((-1, 1), (1, -1)):
            ball(bob, (side * 3.0, -4.0 - sgn * swing * 3.0, 1.0), (2.5, 3.6, 1.8), boot, segments=16)
    else:
        for side, sgn in ((-1, 1), (1, -1)):
            leg(bob, (side * 3.0, 0, hip), sgn * swing, trousers, boot, hip / HIP, kneel=0.35 if sgn * swing < 0 else 0.1)
    upper = joint(bob, (0, 0, hip - HIP))
    if params.get("hunched"):
        # Bent forward under his load, his head over his toes.
        upper.rotation_euler = (0.3, 0, 0)
        upper.location = (0, 2.0, hip - HIP + 0.5)
    if dwarf:
        upper.scale = (1.14, 1.1, 1.0)
    torso(upper, look, kind, params, plate)
    sleeve = material(look["skin"], 0.55) if params.get("bare") else material(look["field"], 0.7)
    right_swing, left_swing, lift = pose_arms(pose, step, swing)
    if flying and pose == "walk":
        right_swing, left_swing = -0.9, -0.9
    hand = material(IRON, 0.4, 0.6) if plate else None
    right = arm(upper, look, (-8.0, 0, SHOULDER), -1, right_swing, sleeve if not plate else plate, plate, lift, hand)
    # A shield is held out from the body.
    if look["shield"] and pose == "walk":
        left_swing, lift_left = 0.55, 0.5
    else:
        lift_left = lift
    left = arm(upper, look, (8.0, 0, SHOULDER), 1, left_swing, sleeve if not plate else plate, plate, lift_left, hand)
    # The weapon held upright: its hand turned back against the swing.
    # A staff is held out to the side, its orb beside the head, not before
    # the face.
    held = joint(right, (0, 0, 0), (-right_swing + 0.5, -0.35 if look["gear"] == "Staff" else 0.0, 0))
    gear(held, look, -1)
    if look["shield"]:
        shield(left, look)
    ball(upper, (0, 0.3, 33.2), (2.4, 2.4, 2.0), material(look["skin"], 0.55))
    head(upper, look, kind, (0, -0.2, HEAD), params)
    if look["cape"]:
        cape(upper, dark_of(look) if not params.get("fur") else 0x6A2A8A, 0.1 if step == 0 else 0.2,
             19.0 if not dwarf else 13.0)
    elif params.get("mantle"):
        cape(upper, tincture(look, params["mantle"]), 0.1 if step == 0 else 0.2, 16.0 if params.get("pelt") else 12.0)
    if params.get("pelt"):
        # A pelt over the shoulders and the back of a bare-armed fighter.
        fur = material(params["pelt"], 0.95)
        ball(upper, (0, 1.6, 31.2), (10.4, 5.6, 4.2), fur)
        # Bracers on the forearms, of the same hide or in a tincture.
        bracer = material(tincture(look, params["bracers"]), 0.6) if "bracers" in params else fur
        for hand_joint in (right, left):
            rod(hand_joint, (0, 0, 1.0), (0, 0, 5.0), 2.5, bracer, 16)
    if params.get("hunched"):
        # The Mine King's smoke launcher on his back, its mouth over his
        # right shoulder, smoking; it smokes the more when he fires.
        brass, iron = material(0xB07A30, 0.35, 0.85), material(IRON, 0.4, 0.75)
        base, mouth = Vector((2.0, 7.5, 12.0)), Vector((-11.0, 5.0, 41.0))
        rod(upper, base, mouth, 3.4, brass, 20)
        for t in (0.12, 0.5, 0.86):
            p = base + (mouth - base) * t
            rod(upper, p - (mouth - base) * 0.03, p + (mouth - base) * 0.03, 3.9, iron, 20)
        cone(upper, mouth - (mouth - base) * 0.04, mouth + (mouth - base) * 0.08, 3.6, 4.6, iron, 20)
        for side in (-1, 1):
            rod(upper, (side * 4.5, -3.8, 31.5), (side * 4.5, 5.0, 22.0), 0.7, material(LEATHER, 0.8))
        smoke = material(0x9A9AA2, 0.95)
        firing = pose == "throw"
        for i in range(3 if not firing else 5):
            ball(upper, mouth + Vector((-1.5 - 1.6 * i, -0.4 * i, 2.0 + i * 2.0 + step)), (2.2 + i * 0.6,) * 3, smoke,
                 segments=12)
    if params.get("barrels"):
        for side in (-1, 1):
            keg = joint(upper, (side * 9.5, 4.0, 20), (0, 0, 0))
            rod(keg, (0, 0, -4.5), (0, 0, 4.5), 4.0, material(0x8A5A2A, 0.7), 16)
            for z in (-3, 3):
                torus(keg, (0, 0, z), 4.0, 0.45, material(IRON, 0.5, 0.7))
    if params.get("halo"):
        torus(upper, (0, 4.5, HEAD + 3.0), 7.0, 0.7, material(GOLD, 0.3, 0.0, 3.0), rotation=(1.2, 0, 0))
    if params.get("orbs"):
        for i, colour in enumerate((0xFF7030, 0x40A0FF)):
            ang = i * math.pi + step * 0.6
            # Above the shoulders and the face, whichever way he turns.
            ball(root, (math.cos(ang) * 14, math.sin(ang) * 8, 49 + i * 4), (2.4,) * 3, material(colour, 0.2, 0, 4.0), segments=14)
    if params.get("wings"):
        wings(upper, params["wings"], 0.35 if step == 0 else -0.15)
    if params.get("glow"):
        glow_rings(root, params["glow"], step)
    return bob


def horse(root, look, step):
    """The General's warhorse in his livery's caparison, walking."""
    coat, dark = material(0xE8E2D4, 0.6), material(0x3A3030, 0.7)
    base = joint(root, (0, 0, 0))
    swing = 0.45 if step == 0 else -0.45
    for i, (sx, sy) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        s = swing if i in (0, 3) else -swing
        hip = joint(base, (sx * 3.6, sy * 9.5, 15.5), (s, 0, 0))
        limb(hip, (0, 0, 0), (0, 0, -8), 2.1, coat)
        knee = joint(hip, (0, 0, -8), (-0.3 if s < 0 else 0.1, 0, 0))
        limb(knee, (0, 0, 0), (0, 0, -7), 1.3, coat)
        rod(knee, (0, 0, -6.4), (0, 0, -8), 1.6, dark, 12)
    ball(base, (0, 0, 19), (7.0, 14, 6.8), coat)
    # The caparison, hanging over the barrel in the livery.
    ball(base, (0, 0.5, 19.5), (7.8, 12.5, 6.6), livery_material(look))
    box(base, (0, 2, 26), (7.0, 8.0, 1.6), material(0x6A1A1A, 0.6), bevel=0.5)
    # The caparison's skirts down to the horse's knees, round its chest and
    # its flanks.
    for side in (-1, 1):
        box(base, (side * 7.8, 0.5, 13.0), (1.0, 22.0, 14.0), livery_material(look, side < 0), bevel=0.4)
    box(base, (0, -11.0, 13.5), (16.6, 1.0, 15.0), livery_material(look), bevel=0.4)
    limb(base, (0, -10, 21), (0, -15, 31), 3.2, coat)
    ball(base, (0, -18.5, 31), (2.8, 5.2, 2.9), coat, rotation=(0.5, 0, 0))
    for side in (-1, 1):
        cone(base, (side * 1.6, -15.5, 33), (side * 1.9, -15, 36.5), 0.9, 0.1, coat, 8)
        ball(base, (side * 2.4, -18.5, 32.3), (0.7, 0.7, 0.8), material(0x141018, 0.2), segments=10)
    ball(base, (0, -13.2, 33), (1.2, 4.6, 2.0), dark, rotation=(0.9, 0, 0), segments=12)
    limb(base, (0, 13.5, 21), (0, 17.5, 12), 1.6, dark)
    return base


def seated_figure(root, look, kind, params, step, pose, seat, spread=0.0):
    """A figure on a seat at height `seat`: thighs forward (or astride,
    `spread` apart), the arms in the pose."""
    sit = joint(root, (0, 0, seat - 13.6))
    trousers = material(tincture(look, params.get("trousers", 0x3A1020)), 0.8)
    plate = material(STEEL, 0.3, 0.78) if params.get("armour") else None
    for side in (-1, 1):
        if spread:
            thigh = joint(sit, (side * 3.0, 0.0, 13.6), (0.5, side * -0.9, 0))
        else:
            thigh = joint(sit, (side * 3.0, 0.0, 13.6), (math.pi / 2 - 0.05, 0, 0))
        limb(thigh, (0, 0, 0), (0, 0, -10.0), 2.7, plate or trousers)
        knee = joint(thigh, (0, 0, -10.0), ((-math.pi / 2 + 0.1) if not spread else -0.4, side * 0.9 * (spread > 0), 0))
        limb(knee, (0, 0, 0), (0, 0, -5.5), 2.4, plate or trousers)
        ball(knee, (0, -1.4, -6.2), (2.6, 3.8, 2.0), material(0x2C2018, 0.7), segments=16)
    torso(sit, look, kind, params, plate)
    sleeve = plate or material(look["field"], 0.7)
    right_swing, left_swing, lift = pose_arms(pose, step, 0.0) if pose != "walk" else (-0.9, -0.9, 0.2)
    right = arm(sit, look, (-7.6, 0, 30.5), -1, right_swing, sleeve, plate, lift)
    left = arm(sit, look, (7.6, 0, 30.5), 1, left_swing, sleeve, plate, 0.15)
    held = joint(right, (0, 0, 0), (-right_swing + 0.5, 0, 0))
    gear(held, look, -1)
    if look["shield"]:
        shield(left, look)
    ball(sit, (0, 0.3, 33.2), (2.4, 2.4, 2.0), material(look["skin"], 0.55))
    head(sit, look, kind, (0, -0.2, 39.0), params)
    if look["cape"]:
        cape(sit, dark_of(look), 0.05)
    return sit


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


# ---------------------------------------------------------------- pictures

def frame_alpha(art_id):
    """How opaque a picture is drawn: an invisible hero is a shimmer."""
    return 0.4 if "Invisible" in art_id else 1.0


def build(art_id, frame, frames, looks):
    """Builds the model of one frame (1 to frames) in the empty scene and
    returns the object to turn."""
    # A unit's own shot ("UnitDwarfDrillMaster_shot_SE") is its shooting
    # pose in that direction.
    shot = re.match(r"^Unit(\w+?)_shot_(SE|NW|N|S)$", art_id)
    if shot:
        art_id = "UNIT_%s_Shoot%s" % shot.groups()
    kind = kind_of(art_id)
    look = dict(looks[LOOK_OF.get(kind, kind)])
    params = dict(KINDS[kind])
    picture = Picture(art_id)
    if picture.variant == "2" and kind in ("Knight", "Amazon", "DwarfFootman"):
        # Who has shed the plate fights on in a tunic.
        params["armour"] = False
        look["shield"] = False
        if look["head"] == "GreatHelm":
            look["head"] = "Hair"
    if picture.variant == "2" and kind == "DwarfEngeneer":
        picture.flying = True
        params["rotor"] = True
    if picture.variant == "2" and kind == "DwarfSapper":
        look["gear"] = "Keg"
    if picture.defeated:
        params["armour"] = False
    if picture.flying and kind == "IronGuard":
        params["rotor"] = True
    elif picture.flying and kind == "KiteDruid":
        params["kite"] = True
    if not picture.flying and kind in ("IronGuard", "KiteDruid"):
        params.pop("rotor", None)
        params.pop("kite", None)
    if not picture.flying and kind == "Valkyrie":
        params["wings"] = None
        params.pop("wings")
    if picture.glow and not params.get("glow"):
        params["glow"] = picture.glow
    root = joint(None, (0, 0, 0))
    rank = params.get("rank", look["rank"])
    scale = PLAIN_SCALE * (DWARF_SCALE if params.get("dwarf") else 1.0)
    scale *= CHAMPION_SCALE if rank == "champion" else BOSS_SCALE if rank == "boss" else 1.0
    scale *= params.get("tall", 1.0)
    step = (frame - 1) % 2
    dying = picture.dying
    progress = (frame - 1) / max(1, frames - 1)
    turn = joint(root, (0, 0, 0), (0, 0, math.radians(DIRECTIONS.get(picture.direction, 0.0))))
    fall = joint(turn, (0, 0, 0))
    body = joint(fall, (0, 0, 0))
    body.scale = (scale,) * 3
    lifted = picture.flying and not params.get("kite") and not dying
    if picture.flying and not dying:
        body.location = (0, 0, 8.0 if lifted else 6.0)
    if kind == "King":
        body.scale = (PLAIN_SCALE * 0.96 * BOSS_SCALE,) * 3
        if picture.word == "Summon" or picture.form in ("1", "2"):
            throne(body, step, 1 if picture.form == "2" else 0)
            seated_figure(body, look, kind, params, step, "raise" if picture.word == "Summon" else "walk", 21.5)
            beard_of(body, (0, -0.2, 39.0 + 21.5 - 13.6), 0xE8E4DA, True)
        else:
            # Thrown from his broken throne, the King fights on foot, as tall
            # as his seat stood.
            # His beard singed off, his face shows whichever way he walks;
            # heavy, he leans into his stride.
            body.scale = (PLAIN_SCALE * 0.96 * params["onFoot"],) * 3
            body.rotation_euler = (0.14, 0, 0)
            standing_figure(body, look, kind, params, step, "walk")
    elif params.get("mount") == "horse" and not picture.defeated:
        # The horse's middle, and its rider, on the unit's place.
        body.scale = (scale * 0.9,) * 3
        horse(body, look, step if not dying else 0)
        seated_figure(body, look, kind, params, step, picture.pose, 26.0, spread=1.0)
    else:
        if rank == "champion" and not dying:
            # A champion stands a head taller than his men, his star over
            # him, not turned with him: it faces the viewer from every side.
            top = (HEAD + HEAD_RADIUS + 9.0 - (HIP - DWARF_HIP if params.get("dwarf") else 0)) * scale
            star(root, (0, 0, top + body.location.z * scale), 4.2, material(GOLD, 0.3, 0.6, 0.6))
        standing_figure(body, look, kind, params, step, picture.pose, picture.flying and not dying)
        if params.get("rotor") and picture.flying:
            rotor(body, step)
        if params.get("kite") and picture.flying and not dying:
            kite(body, look, step)
    if picture.pose == "protect":
        dome(body, 0xFFE080)
        # The ground hides the dome's lower half.
        rod(root, (0, 0, -90), (0, 0, -0.05), 90, holdout(), 24)
    if picture.swimming:
        # Swimming: lying in the water, only the head and shoulders above it.
        fall.rotation_euler = (math.radians(-70), 0, 0)
        fall.location = (0, 0, -6.0)
        # What lies under the water is cut out of the picture: the ground's
        # own water shows there.
        rod(root, (0, 0, -60), (0, 0, 0.0), 24, holdout(), 40)
        torus(root, (0, 0, 0.2), 9.0 * scale, 0.9, material(0xE0F0FF, 0.3))
        if dying:
            fall.location = (0, 0, -6.0 - 14.0 * progress)
    elif dying:
        # Struck, the hero sags and falls on his back, turned to the side;
        # struck in the air, he drops to the ground first. Nothing of him
        # shows through the ground.
        rod(root, (0, 0, -90), (0, 0, -0.05), 90, holdout(), 24)
        eased = 1 - (1 - min(1.0, progress * 1.5)) ** 2
        fall.rotation_euler = (math.radians(-84) * eased, 0, math.radians(10) * eased)
        fall.location = (0, 0, 2.2 * eased)
        if picture.flying:
            body.location = (0, 0, 14.0 * (1 - min(1.0, progress * 1.6)))
    return root
