# The map's seizable buildings as models, each a place on a ground of its
# own: the dwarves' supply depot, the gold mine in its hill, the town, the mana pool, the tavern, the
# graveyard, the castle, the hidden village among its trees, the academy,
# the sacred stone in its ring, the fort in its palisade, the ship on its
# water and the lighthouse on its rocks. Run by render.py inside Blender.
#
# A building's id names its kind and its level ("BUILDING_Town_3" is a
# town seized twice); level 1 stands whole in the land's neutral stone and
# blue roofs. A seized building changes its shape, not only its colours, so
# that it reads at a glance: the overlord's standard is planted beside it, a
# brazier burns at its door and its doors and windows are boarded up; as its
# level rises a torn banner hangs from a second pole, a second brazier is
# lit and skulls on pikes guard it.
#
# The model's unit is one design unit; the building's point lies on the
# origin, its front towards the camera (-Y).
import math
import re

import bpy

from shapes import FIRE, ball, box, cone, flame, glow, joint, material, rod, torus

# The tables the pictures are made from besides the render step's own files.
INPUTS = []

# The ground under the building lies two units above its point.
FOOT_LIFT = 2.0

# The ground patch every building stands on: its half width and half depth.
GROUND = (27.0, 16.5)
# The frame leaves 8 units under the point for the shadow the building's
# ground casts: the building stands back so that its ground reaches no more
# than this far in front of the point.
FRONT_ROOM = 2.5

GOLD = 0xF0C040
BONE = 0xE8E0C8
IRON = 0x3A3A42
DARK_WOOD = 0x4A3020
WOOD = 0x8A6038
BANNER = 0xA01828


def read_looks(_root):
    return {}


def look_of(art_id):
    """The kind and level of a building id: (kind, level)."""
    if art_id.startswith("BuildingSupplyDepot"):
        tail = art_id[len("BuildingSupplyDepot"):]
        return "SupplyDepot", int(tail) if tail else 1
    m = re.match(r"^BUILDING_([A-Za-z]+?)(?:_R)?(?:_(Seized))?(?:_R)?(?:_(\d))?(?:_R)?$", art_id)
    kind, seized, level = m.group(1), m.group(2), m.group(3)
    return kind, 2 if seized else int(level) if level else 1


def shadow(_art_id, _looks):
    """The soft shadow under the building's ground, within its two tiles."""
    return (20.0, 7.5)


# ---------------------------------------------------------------- dress


class Dress:
    """The colours a building wears: neutral stone, timber and blue roofs
    whole; darker stone, the overlord's violet and ember once seized."""

    def __init__(self, level):
        self.seized = level > 1
        if self.seized:
            self.wall = material(0x6E6862, 0.85)
            self.plaster = material(0x8A7E74, 0.85)
            self.roof = material(0x4A1838, 0.6)
            self.trim = material(0xE07020, 0.5)
            self.window = material(0x2A1A12, 0.9)
        else:
            self.wall = material(0xB8B0A0, 0.85)
            self.plaster = material(0xE8DCC0, 0.85)
            self.roof = material(0x3A6AA8, 0.55)
            self.trim = material(0xE0B070, 0.6)
            self.window = material(0xFFD880, 0.5, 0.0, 0.8)
        self.wood = material(WOOD, 0.8)
        self.dark_wood = material(DARK_WOOD, 0.85)



def mesh(parent, verts, faces, mat):
    data = bpy.data.meshes.new("mesh")
    data.from_pydata(verts, [], faces)
    data.update()
    obj = bpy.data.objects.new("mesh", data)
    bpy.context.collection.objects.link(obj)
    obj.data.materials.append(mat)
    obj.parent = parent
    return obj


def gable(parent, centre, width, depth, height, mat, ridge_across=True):
    """A pitched roof: a prism whose ridge runs across the picture (along X)
    or towards the viewer (along Y, its gable end in front)."""
    cx, cy, cz = centre
    w, d = width / 2, depth / 2
    if ridge_across:
        verts = [(cx - w, cy - d, cz), (cx + w, cy - d, cz), (cx + w, cy + d, cz), (cx - w, cy + d, cz),
                 (cx - w, cy, cz + height), (cx + w, cy, cz + height)]
    else:
        verts = [(cx - w, cy - d, cz), (cx - w, cy + d, cz), (cx + w, cy + d, cz), (cx + w, cy - d, cz),
                 (cx, cy - d, cz + height), (cx, cy + d, cz + height)]
    faces = [(0, 1, 5, 4), (2, 3, 4, 5), (0, 4, 3), (1, 2, 5), (0, 3, 2, 1)]
    return mesh(parent, verts, faces, mat)



def boards(parent, centre, width, height, dress):
    """Two planks nailed across an opening."""
    x, y, z = centre
    for tilt in (-1, 1):
        box(parent, (x, y - 0.4, z), (width * 1.15, 0.6, 1.4), dress.wood, rotation=(0, tilt * math.atan2(height, width), 0))


def house(parent, centre, size, roof_height, dress, ridge_across=True, door=True, windows=2, wall=None):
    """A house: its walls, its pitched roof overhanging them, a door and
    windows in its front (boarded up once seized)."""
    x, y, z = centre
    w, d, h = size
    box(parent, (x, y, z + h / 2), (w, d, h), wall or dress.wall, bevel=0.4)
    gable(parent, (x, y, z + h), w + 2.4, d + 2.4, roof_height, dress.roof, ridge_across)
    front = y - d / 2
    if door:
        box(parent, (x, front - 0.2, z + 3.2), (4.0, 0.8, 6.4), dress.dark_wood)
        if dress.seized:
            boards(parent, (x, front - 0.6, z + 3.4), 4.0, 6.0, dress)
    for i in range(windows):
        wx = x + (i - (windows - 1) / 2) * (w * 0.55) if windows > 1 else x
        if door and abs(wx - x) < 3:
            continue
        box(parent, (wx, front - 0.2, z + h * 0.62), (2.8, 0.8, 2.8), dress.window)
        if dress.seized:
            boards(parent, (wx, front - 0.6, z + h * 0.62), 2.8, 2.8, dress)


def ground(parent, colour, rough=0.9, half=GROUND):
    patch = cone(parent, (0, 0, 0), (0, 0, 1.5), half[0], half[0] - 1.2, material(colour, rough), 40)
    patch.scale = (1.0, half[1] / half[0], 1.0)
    return patch


# ---------------------------------------------------------------- the overlord's marks


def standard(parent, at, height=36.0):
    """The overlord's standard: a pole, a crossbar and a long red banner with
    a skull."""
    x, y, z = at
    rod(parent, (x, y, z), (x, y, z + height), 0.8, material(DARK_WOOD, 0.8), 8)
    rod(parent, (x - 6, y, z + height - 2), (x + 6, y, z + height - 2), 0.5, material(DARK_WOOD, 0.8), 6)
    box(parent, (x, y - 0.2, z + height - 11), (11.0, 0.6, 17.0), material(BANNER, 0.7))
    for side in (-1, 1):
        box(parent, (x + side * 2.9, y - 0.2, z + height - 20.5), (5.0, 0.6, 2.6), material(BANNER, 0.7),
            rotation=(0, side * 0.5, 0))
    ball(parent, (x, y - 0.7, z + height - 9.5), (2.6, 0.6, 2.6), material(BONE, 0.5), segments=12)
    for side in (-1, 1):
        ball(parent, (x + side * 1.0, y - 1.2, z + height - 9.3), (0.7, 0.3, 0.7), material(0x200808, 0.8),
             segments=8)


def torn_banner(parent, at, height=28.0):
    x, y, z = at
    rod(parent, (x, y, z), (x, y, z + height), 0.7, material(DARK_WOOD, 0.8), 8)
    cloth = material(0x6A1020, 0.8)
    for k, length in enumerate((12.0, 8.0, 10.5)):
        box(parent, (x + 1.6 + k * 2.2, y - 0.2, z + height - 1 - length / 2), (2.0, 0.5, length), cloth)


def brazier(parent, at):
    x, y, z = at
    iron = material(IRON, 0.45, 0.7)
    for k in range(3):
        a = 2 * math.pi * k / 3 + 0.5
        rod(parent, (x + math.cos(a) * 2.6, y + math.sin(a) * 2.6, z), (x, y, z + 5.5), 0.45, iron, 6)
    cone(parent, (x, y, z + 5.0), (x, y, z + 7.5), 1.6, 3.2, iron, 14)
    flame(parent, (x, y, z + 7.0), 7.0, 5.0)


def skull_pike(parent, at, height):
    x, y, z = at
    rod(parent, (x, y, z), (x, y, z + height), 0.45, material(DARK_WOOD, 0.8), 6)
    ball(parent, (x, y, z + height + 1.3), (1.9, 1.7, 1.8), material(BONE, 0.5), segments=12)
    for side in (-1, 1):
        ball(parent, (x + side * 0.7, y - 1.5, z + height + 1.4), (0.5, 0.3, 0.55), material(0x200808, 0.8),
             segments=8)


def smoke(parent, at):
    """The smoke of a place set alight, drifting away from the light."""
    x, y, z = at
    puff = material(0x34302E, 1.0)
    for k, r in enumerate((2.4, 3.0, 3.6, 4.0)):
        ball(parent, (x + 3.2 * k, y + 1.0 * k, z + 2.2 + 2.6 * k), (r, r * 0.9, r * 0.8), puff, segments=14)


def seized_marks(parent, level, z=1.5, spread=1.0):
    if level < 2:
        return
    standard(parent, (-23 * spread, 3, z))
    if level >= 3:
        torn_banner(parent, (22 * spread, 5, z))
    brazier(parent, (17 * spread, -9, z))
    if level >= 4:
        brazier(parent, (-17 * spread, -9, z))
    if level >= 5:
        skull_pike(parent, (-8, -12, z), 9.0)
        skull_pike(parent, (8, -12, z), 8.0)
    if level >= 6:
        skull_pike(parent, (0, -13, z), 11.0)
    if level >= 7:
        for dx, dy, dz in ((-2, 0, 0), (2, 0, 0), (0, 0.5, 2.6)):
            ball(parent, (12 + dx, -13 + dy, z + 1.6 + dz), (1.8, 1.6, 1.7), material(BONE, 0.5), segments=10)


# ---------------------------------------------------------------- the places


def gold_mine(parent, dress, level):
    ground(parent, 0x7A6A50)
    rock = material(0x6A6058 if dress.seized else 0x8A7A66, 0.9)
    for centre, radii in (((-8, 8, 6), (14, 11, 15)), ((7, 10, 8), (13, 10, 18)), ((0, 12, 14), (11, 9, 13)),
                          ((-16, 4, 2), (7, 6, 6)), ((15, 3, 2), (7, 6, 7))):
        ball(parent, centre, radii, rock, segments=20)
    # The mine's mouth, timbered.
    box(parent, (0, -1.5, 7.5), (10, 4, 12), material(0x0C0806, 0.9))
    for side in (-1, 1):
        rod(parent, (side * 5.5, -3.8, 1.5), (side * 5.5, -3.8, 14.5), 1.0, dress.wood, 8)
    rod(parent, (-7, -3.8, 14.0), (7, -3.8, 14.0), 1.0, dress.wood, 8)
    if dress.seized:
        boards(parent, (0, -4.6, 8.0), 10.0, 11.0, dress)
    # Rails out of it, and a cart of gold.
    for side in (-1, 1):
        box(parent, (side * 2.2, -9.5, 1.7), (0.6, 12, 0.5), material(0x5A5A60, 0.4, 0.8))
    box(parent, (0, -11.5, 4.4), (7.5, 5.5, 4.0), material(0x5A4030, 0.8), bevel=0.4)
    for k, (dx, dy) in enumerate(((-1.8, -0.5), (1.5, 0.4), (0, 0.8), (0.4, -1.2))):
        ball(parent, (dx, -11.5 + dy, 6.8 + (k % 2) * 0.6), (1.4, 1.4, 1.2), material(GOLD, 0.25, 0.9), segments=10)
    # Glints of gold in the rock.
    for at in ((-12, 2, 12), (10, 4, 17), (3, 6, 22), (-4, 2, 16)):
        ball(parent, at, (1.0, 0.8, 1.0), material(GOLD, 0.2, 0.9, 0.4), segments=8)


def town(parent, dress, level):
    ground(parent, 0x7A7050)
    house(parent, (0, 6, 1.5), (20, 13, 14), 10, dress, ridge_across=True, windows=3)
    house(parent, (-13, -3, 1.5), (11, 10, 10), 7.5, dress, ridge_across=False, door=True, windows=0,
          wall=dress.plaster)
    house(parent, (13, -2, 1.5), (11, 10, 11), 7.5, dress, ridge_across=False, door=True, windows=0,
          wall=dress.plaster)
    # A chimney, and a well between the houses.
    box(parent, (5, 7, 22), (2.6, 2.6, 8), dress.wall)
    torus(parent, (0, -9, 2.6), 2.6, 1.0, material(0x8A8478, 0.8))
    for side in (-1, 1):
        rod(parent, (side * 2.6, -9, 2.5), (side * 2.6, -9, 8), 0.4, dress.wood, 6)
    gable(parent, (0, -9, 8), 7, 4.5, 2.5, dress.roof)


def mana_pool(parent, dress, level):
    ground(parent, 0x6A7A5A)
    basin = torus(parent, (0, 0, 2.6), 15.5, 2.6, material(0xA8A090 if not dress.seized else 0x6A6470, 0.8))
    basin.scale = (1.0, 0.78, 1.0)
    water = cone(parent, (0, 0, 1.4), (0, 0, 3.2), 15, 15, glow(0x9040E0 if dress.seized else 0x40A8FF, 1.0), 40)
    water.scale = (1.0, 0.78, 1.0)
    ball(parent, (0, 0, 3.2), (9, 6, 1.0), glow(0xE0C0FF if dress.seized else 0xC8F0FF, 1.2), segments=20)
    crystal = glow(0xB070FF if dress.seized else 0x80D0FF, 0.7)
    for side in (-1, 1):
        cone(parent, (side * 15, 7, 2), (side * 15, 7, 10), 2.6, 3.2, crystal, 6)
        cone(parent, (side * 15, 7, 10), (side * 15, 7, 24), 3.2, 0.3, crystal, 6)
        cone(parent, (side * 17.5, 4, 2), (side * 19.5, 3, 12), 1.6, 0.2, crystal, 6)


def tavern(parent, dress, level):
    ground(parent, 0x7A6A4A)
    box(parent, (0, 4, 1.5 + 5), (24, 15, 10), dress.wall, bevel=0.4)
    box(parent, (0, 4, 11.5 + 5.5), (25, 16, 11), dress.plaster, bevel=0.3)
    # Its timbers.
    for x in (-12.3, -6, 0, 6, 12.3):
        box(parent, (x, -4.2, 17), (1.0, 0.6, 11), dress.dark_wood)
    box(parent, (0, -4.2, 17), (25, 0.6, 1.0), dress.dark_wood)
    gable(parent, (0, 4, 22.5), 27.5, 18.5, 11, dress.roof)
    box(parent, (-7, 9, 32), (3, 3, 8), dress.wall)
    # Door, windows, a sign on its bracket and barrels by the door.
    box(parent, (0, -3.9, 5.0), (4.5, 0.8, 7.0), dress.dark_wood)
    for x in (-7.5, 7.5):
        box(parent, (x, -3.9, 7.0), (3.2, 0.8, 3.0), dress.window)
        box(parent, (x, -3.9, 17.5), (3.2, 0.8, 3.4), dress.window)
        if dress.seized:
            boards(parent, (x, -4.4, 7.0), 3.2, 3.0, dress)
    if dress.seized:
        boards(parent, (0, -4.4, 5.2), 4.5, 6.5, dress)
    rod(parent, (12.5, -4, 14), (17.5, -4, 14), 0.4, material(IRON, 0.4, 0.7), 6)
    box(parent, (16, -4.2, 11.2), (4.6, 0.6, 4.2), material(GOLD if not dress.seized else 0x6A4A30, 0.5))
    for k, x in enumerate((-16.5, -12.5)):
        cone(parent, (x, -7 + k, 1.5), (x, -7 + k, 6.5), 2.2, 2.2, dress.wood, 14)
        torus(parent, (x, -7 + k, 4.0), 2.3, 0.3, material(IRON, 0.4, 0.7))


def graveyard(parent, dress, level):
    ground(parent, 0x3E4A32 if dress.seized else 0x5A6A42)
    stone = material(0x7A7680 if dress.seized else 0xA8A4A0, 0.85)
    # The tombstones in two rows, leaning once the dead are raised.
    for row, y in enumerate((5.0, -4.0)):
        for k in range(4):
            x = -13.5 + k * 9 + row * 2
            tilt = (0.25 if (k + row) % 2 else -0.2) if dress.seized else 0.0
            slab = joint(parent, (x, y, 1.5), (0, tilt, 0))
            box(slab, (0, 0, 3.5), (5.0, 1.6, 7.0), stone, bevel=0.3)
            rod(slab, (0, -0.8, 7.0), (0, 0.8, 7.0), 2.5, stone, 16)
            if dress.seized:
                box(parent, (x, y - 3.6, 1.6), (4.2, 4.0, 0.4), material(0x1A1410, 0.9))
    # The great cross behind, and an iron fence.
    box(parent, (0, 11, 11), (2.6, 2.6, 19), stone)
    box(parent, (0, 11, 15), (11, 2.6, 2.6), stone)
    for k in range(13):
        x = -24 + k * 4
        rod(parent, (x, 13.5, 1.5), (x, 13.5, 8), 0.35, material(IRON, 0.45, 0.7), 6)
    rod(parent, (-24, 13.5, 7), (24, 13.5, 7), 0.35, material(IRON, 0.45, 0.7), 6)
    # A dead tree.
    bark = material(0x3A2A20, 0.9)
    rod(parent, (19, 6, 1.5), (18, 6, 17), 1.3, bark, 8)
    rod(parent, (18, 6, 12), (23, 5, 19), 0.7, bark, 6)
    rod(parent, (18, 6, 14), (14, 6, 21), 0.6, bark, 6)
    if dress.seized:
        ball(parent, (0, 10, 16), (3.4, 3.4, 3.4), glow(0x60F0A0, 1.2), segments=14)


def castle(parent, dress, level):
    ground(parent, 0x7A7460)
    box(parent, (0, 6, 1.5 + 11), (26, 14, 22), dress.wall, bevel=0.5)
    for k in range(7):
        box(parent, (-12 + k * 4, -1, 24.5), (2.4, 2.0, 2.4), dress.wall)
    # The gate, its portcullis.
    box(parent, (0, -1.2, 6.5), (7, 0.8, 10), material(0x1A1410, 0.9))
    rod(parent, (0, -1.0, 11.5), (0, -1.8, 11.5), 3.5, material(0x1A1410, 0.9), 16)
    for x in (-2.4, 0, 2.4):
        rod(parent, (x, -1.8, 1.5), (x, -1.8, 13), 0.3, material(IRON, 0.4, 0.7), 6)
    if dress.seized:
        boards(parent, (0, -2.4, 7), 7, 9, dress)
    # Two round towers with their cones.
    for side in (-1, 1):
        cone(parent, (side * 14, -1, 1.5), (side * 14, -1, 30), 5.8, 5.2, dress.wall, 20)
        cone(parent, (side * 14, -1, 30), (side * 14, -1, 40), 6.8, 0.3, dress.roof, 20)
        box(parent, (side * 14, -6.3, 20), (1.6, 0.6, 3.2), dress.window)
    box(parent, (0, 6, 26), (9, 8, 8), dress.wall)
    cone(parent, (0, 6, 30), (0, 6, 38), 6.5, 0.3, dress.roof, 4).rotation_euler = (0, 0, math.pi / 4)


def tree(parent, at, height, pine=False):
    x, y, z = at
    rod(parent, (x, y, z), (x, y, z + height * 0.45), 1.2, material(0x5A3A20, 0.9), 8)
    if pine:
        for k in range(3):
            cone(parent, (x, y, z + height * (0.3 + k * 0.2)), (x, y, z + height * (0.62 + k * 0.19)),
                 6.0 - k * 1.5, 0.3, material(0x2A5A2A, 0.85), 12)
    else:
        ball(parent, (x, y, z + height * 0.65), (height * 0.3, height * 0.3, height * 0.28), material(0x3A7A30, 0.85),
             segments=16)


def hidden_village(parent, dress, level):
    ground(parent, 0x5A6A3A)
    thatch = material(0x6A3A5A if dress.seized else 0xC09A50, 0.9)
    for x, y, r in ((-6, 3, 6.5), (7, -1, 5.5)):
        cone(parent, (x, y, 1.5), (x, y, 8.5), r, r, dress.plaster, 16)
        cone(parent, (x, y, 8.0), (x, y, 17.5), r + 2.2, 0.4, thatch, 16)
        box(parent, (x, y - r - 0.1, 4.5), (3.0, 0.8, 5.5), dress.dark_wood)
        if dress.seized:
            boards(parent, (x, y - r - 0.6, 4.6), 3.0, 5.0, dress)
    tree(parent, (-17, 8, 1.5), 26, pine=True)
    tree(parent, (18, 7, 1.5), 24)
    tree(parent, (-18, -6, 1.5), 17)
    tree(parent, (1, 12, 1.5), 20, pine=True)


def academy(parent, dress, level):
    ground(parent, 0x7A7460)
    marble = material(0x8A8490 if dress.seized else 0xE8E4DC, 0.6)
    box(parent, (0, 2, 3.0), (34, 20, 3.0), marble, bevel=0.4)
    box(parent, (0, 2, 4.9), (30, 17, 1.0), marble)
    box(parent, (0, 6, 12.5), (24, 10, 14), dress.wall)
    for k in range(6):
        x = -12.5 + k * 5
        rod(parent, (x, -4.5, 5.4), (x, -4.5, 19.2), 1.3, marble, 14)
    box(parent, (0, 2, 20.4), (31, 18, 2.4), marble)
    gable(parent, (0, 2, 21.6), 31, 18, 5, marble, ridge_across=True)
    box(parent, (0, -5.5, 21.2), (10, 0.6, 1.6), dress.trim)
    ball(parent, (0, 6, 25), (8, 8, 8), dress.roof, segments=24)
    rod(parent, (0, 6, 32), (0, 6, 36), 0.4, material(GOLD, 0.3, 0.8), 6)
    box(parent, (0, 0.8, 9.0), (4.5, 0.6, 7.5), dress.dark_wood)
    if dress.seized:
        boards(parent, (0, 0.2, 9.0), 4.5, 7.0, dress)


def sacred_stone(parent, dress, level):
    ground(parent, 0x5A6A42)
    grey = material(0x6A6470 if dress.seized else 0x9A968E, 0.9)
    for k in range(7):
        a = 2 * math.pi * k / 7 + 0.3
        x, y = math.cos(a) * 19, math.sin(a) * 11
        box(parent, (x, y, 4.0), (3.0, 2.4, 6.5), grey, rotation=(0.1 * (k % 2), 0.12 * ((k % 3) - 1), a), bevel=0.6)
    stone = cone(parent, (0, 2, 1.5), (0, 2, 36), 6.2, 3.6, grey, 5)
    stone.rotation_euler = (0, 0, math.radians(18))
    rune = glow(0xFF3020 if dress.seized else 0x40C0FF, 1.3)
    for z, w in ((10, 3.2), (16, 1.0), (21, 2.6), (27, 1.0)):
        box(parent, (0, -3.2, z), (w, 0.6, 1.0 if w > 1.5 else 3.4), rune)
    if dress.seized:
        # Cracked, the stone bleeds its fire.
        for z, tilt in ((13, 0.5), (24, -0.6)):
            box(parent, (1.0, -3.3, z), (0.7, 0.6, 6.0), rune, rotation=(0, tilt, 0))


def fort(parent, dress, level):
    ground(parent, 0x7A6A4A)
    stakes = material(0x5A4030 if dress.seized else 0x8A6A48, 0.85)
    for k in range(26):
        a = -math.pi / 2 + 0.3 + (2 * math.pi - 0.6) * k / 25
        x, y = math.cos(a) * 22, math.sin(a) * 13 + 3
        rod(parent, (x, y, 1.5), (x, y, 12 + (k % 2)), 1.3, stakes, 8)
        cone(parent, (x, y, 12 + (k % 2)), (x, y, 15 + (k % 2)), 1.3, 0.2, stakes, 8)
    house(parent, (0, 7, 1.5), (16, 11, 15), 8, dress, ridge_across=True, door=False, windows=1)
    # The gate in the gap, and a watchtower's platform over it.
    for side in (-1, 1):
        rod(parent, (side * 5.5, -10, 1.5), (side * 5.5, -10, 20), 1.2, dress.dark_wood, 8)
    box(parent, (0, -10, 20.5), (13, 5, 1.2), dress.wood)
    gable(parent, (0, -10, 24), 14, 6, 4, dress.roof)
    for side in (-1, 1):
        rod(parent, (side * 6, -10, 21), (side * 6, -10, 24), 0.4, dress.dark_wood, 6)
    box(parent, (0, -10.5, 6.5), (9, 1.2, 10), dress.wood)
    if dress.seized:
        boards(parent, (0, -11.4, 6.5), 9, 9, dress)


def ship(parent, dress, level):
    water = cone(parent, (0, 0, 0), (0, 0, 1.2), 28, 27, material(0x2A5A8A, 0.15), 40)
    water.scale = (1.0, GROUND[1] / 28, 1.0)
    for r in (22, 15):
        ring = torus(parent, (0, 0, 1.25), r, 0.35, material(0xC8E0F0, 0.3))
        ring.scale = (1.0, 0.55, 1.0)
    hull = material(0x3A2418 if dress.seized else 0x6A4428, 0.75)
    ball(parent, (0, 0, 3.0), (22, 7.5, 7.0), hull, segments=28)
    box(parent, (0, 0, 7.2), (36, 10, 1.2), material(0x9A7A50, 0.8))
    box(parent, (15, 0, 9.5), (8, 9, 4.0), hull)
    box(parent, (0, -6.2, 7.0), (36, 0.6, 1.2), dress.trim)
    rod(parent, (-1, 0, 7), (-1, 0, 44), 0.9, dress.wood, 8)
    rod(parent, (-11, 0, 38), (9, 0, 38), 0.5, dress.wood, 6)
    sail = material(0x3A1028 if dress.seized else 0xF0E8D0, 0.8)
    box(parent, (-1, -0.8, 27), (19, 0.5, 21), sail)
    if not dress.seized:
        box(parent, (-1, -1.2, 27), (19, 0.3, 3.0), material(0x3A6AA8, 0.6))
    box(parent, (2, 0, 44), (6, 0.4, 3), material(BANNER if dress.seized else 0x3A6AA8, 0.7))
    rod(parent, (-22, 0, 5.5), (-29, 0, 10), 0.5, dress.wood, 6)


def lighthouse(parent, dress, level):
    ground(parent, 0x6A6A60)
    rock = material(0x7A7268, 0.9)
    for centre, radii in (((-8, 4, 2), (11, 9, 6)), ((8, 5, 2), (10, 8, 7)), ((0, 8, 3), (9, 7, 7))):
        ball(parent, centre, radii, rock, segments=18)
    bands = (material(0x6A1828, 0.7), material(0x4A4650, 0.7)) if dress.seized else (
        material(0xC83028, 0.7), material(0xF0ECE0, 0.7))
    z, r = 5.0, 7.5
    for k in range(5):
        top = z + 6.4
        cone(parent, (0, 4, z), (0, 4, top), r, r - 0.5, bands[k % 2], 20)
        z, r = top, r - 0.5
    torus(parent, (0, 4, z), r + 1.0, 0.7, material(IRON, 0.45, 0.7))
    cone(parent, (0, 4, z), (0, 4, z + 0.8), r + 1.3, r + 1.3, material(IRON, 0.45, 0.7), 20)
    light = glow(0xFF6030 if dress.seized else 0xFFE890, 1.4)
    cone(parent, (0, 4, z + 0.8), (0, 4, z + 6.0), 3.6, 3.6, light, 16)
    for k in range(6):
        a = 2 * math.pi * k / 6
        rod(parent, (math.cos(a) * 3.7, 4 + math.sin(a) * 3.7, z + 0.8), (math.cos(a) * 3.7, 4 + math.sin(a) * 3.7, z + 6.0),
            0.3, material(IRON, 0.45, 0.7), 6)
    cone(parent, (0, 4, z + 6.0), (0, 4, z + 10.5), 4.8, 0.3, dress.roof, 16)
    box(parent, (0, -3.3, 8.0), (3.0, 0.8, 5.0), dress.dark_wood)


def supply_depot(parent, dress, level, frame=1):
    """The dwarves' supply depot: crates under an awning, and a mortar that
    kicks down and flashes as it fires (frame 2), smoking after (frame 3)."""
    ground(parent, 0x7A6A4A)
    crate = material(0x6A5030 if dress.seized else 0xB08A58, 0.8)
    for x, y, z in ((-16, 4, 1.5), (-8, 4, 1.5), (-12, 4, 8.5), (-4, 10, 1.5)):
        box(parent, (x, y, z + 3.5), (7, 7, 7), crate, bevel=0.4)
        box(parent, (x, y - 3.6, z + 3.5), (7.2, 0.4, 1.0), dress.dark_wood, rotation=(0, 0.75, 0))
    for x in (-21, 1):
        rod(parent, (x, 0, 1.5), (x, 0, 19), 0.6, dress.wood, 6)
        rod(parent, (x, 11, 1.5), (x, 11, 22), 0.6, dress.wood, 6)
    box(parent, (-10, 5.5, 21), (25, 14, 0.8), dress.roof, rotation=(math.radians(-12), 0, 0))
    # The mortar on its bed, aimed high to the left.
    kick = 1.6 if frame == 2 else 0.8 if frame == 3 else 0.0
    cone(parent, (12, -3, 1.5), (12, -3, 4.0), 6.5, 6.0, dress.wood, 18)
    barrel = joint(parent, (12, -3, 4.5 - kick), (0, math.radians(-35), 0))
    iron = material(0x4A4C52, 0.4, 0.7)
    cone(barrel, (0, 0, 0), (0, 0, 13), 3.6, 3.0, iron, 16)
    torus(barrel, (0, 0, 13), 3.0, 0.7, iron)
    if frame == 2:
        ball(barrel, (0, 0, 16), (4.5, 4.5, 5.5), glow(0xFFE8A0, 1.4), segments=16)
        ball(barrel, (0, 0, 15), (6.0, 6.0, 4.0), glow(FIRE, 1.2), segments=16)
    elif frame == 3:
        for k, r in enumerate((2.5, 3.2, 3.8)):
            ball(barrel, (0, 0.5 * k, 15 + 3.5 * k), (r, r, r), material(0x8A8480, 1.0), segments=12)


# Where a seized place smoulders from.
SMOKE = {"SupplyDepot": (-12, 8, 20), "GoldMine": (6, 12, 24), "Town": (5, 7, 27), "ManaPool": (14, 7, 22), "Tavern": (-7, 9, 35),
         "Graveyard": (18, 6, 17), "Castle": (10, 6, 26), "HiddenVillage": (7, -1, 17), "Academy": (8, 6, 24),
         "SacredStone": (3, 2, 34), "Fort": (2, 7, 25), "Ship": (15, 0, 11), "Lighthouse": (7, 8, 10)}

PLACES = {"GoldMine": gold_mine, "Town": town, "ManaPool": mana_pool, "Tavern": tavern, "Graveyard": graveyard,
          "Castle": castle, "HiddenVillage": hidden_village, "Academy": academy, "SacredStone": sacred_stone,
          "Fort": fort, "Ship": ship, "Lighthouse": lighthouse}
# The places whose pictures are animations, given their frame.
ANIMATED = {"SupplyDepot": supply_depot}


def build(art_id, frame, frames, looks):
    """Builds the building's model in the empty scene and returns its root."""
    kind, level = look_of(art_id)
    root = joint(None, (0, 0, 0))
    place = joint(root, (0, GROUND[1] - FRONT_ROOM, 0))
    dress = Dress(level)
    if kind in ANIMATED:
        ANIMATED[kind](place, dress, level, frame)
    else:
        PLACES[kind](place, dress, level)
    if dress.seized:
        smoke(place, SMOKE[kind])
    if kind == "Ship":
        # Planted on the deck.
        seized_marks(place, level, z=7.8, spread=0.55)
    else:
        seized_marks(place, level)
    return root
