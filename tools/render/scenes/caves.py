# The gem cave as a model: a dark floor of trodden earth and scattered
# stones, ringed by walls of boulders and layered rock, seen from higher up
# than the actors (the map's ground is drawn from above). The map lays the
# cave's pieces from its top-left corner: the floor, and on each side the
# closed wall or, where a road comes in, the open wall's one or two pieces;
# each picture here is one piece, its rocks standing inside the piece's own
# part of the cave. Each chapter's land has its cave of its own rock (a
# piece's id ends in "Chapter<n>" from the second on). Run by render.py
# inside Blender.
#
# The model's unit is one design unit; the cave's top-left corner lies on
# the origin, the map's x to the right and its y down (towards the camera).
import math
import zlib
from random import Random

import bpy

from shapes import ball, box, cone, joint, material

INPUTS = []

# The pieces hang from the cave's corner: the corner is the anchor itself.
FOOT_LIFT = 0.0

# The actors' camera looks down at 30 degrees; the cave is tilted so that it
# is seen at 65, and stretched along the map's y so that its ground lies on
# the map's tiles one to one.
VIEW_PITCH = 65.0
CAMERA_PITCH = 30.0
DEPTH_STRETCH = 1 / math.sin(math.radians(VIEW_PITCH))

# Each wall piece's part of the cave (x, y, width, height), and the sides of
# it that a road may pass (its rocks round off there).
PIECES = {
    "MapCaveWallLeftClose": ((0, 0, 32, 128), ""),
    "MapCaveWallLeftOpen": ((0, 0, 28, 64), "s"),
    "MapCaveWallLeftOpen2": ((0, 80, 28, 48), "n"),
    "MapCaveWallTopClose": ((32, 0, 64, 32), ""),
    "MapCaveWallTopOpen": ((32, 0, 64, 20), ""),
    "MapCaveWallRightClose": ((96, 0, 32, 128), ""),
    "MapCaveWallRightOpen": ((100, 0, 28, 64), "s"),
    "MapCaveWallRightOpen2": ((100, 80, 28, 48), "n"),
    "MapCaveWallBottomClose": ((32, 96, 64, 32), ""),
    "MapCaveWallBottomOpen": ((32, 104, 64, 24), ""),
}

class Land:
    """A chapter's cave: its rocks' colours, what grows or glints on their
    tops (moss, snow, crystals, ore or nothing), its floor's earth and the
    stones worn into it."""

    def __init__(self, rocks, tuft, tuft_colour, earth, stones):
        self.rocks, self.tuft, self.tuft_colour, self.earth, self.stones = rocks, tuft, tuft_colour, earth, stones


LANDS = {
    # The farmland: grey-brown boulders under moss.
    1: Land((0x6E6458, 0x5E554A, 0x7A6E60, 0x544C44), "moss", 0x4E6A34, 0x2E2620, (0x4A4038, 0x554A40, 0x3E362E)),
    # The mountains: blue-grey rock capped with snow.
    2: Land((0x6A7078, 0x5A6068, 0x7A8088, 0x50565E), "snow", 0xEEF4FA, 0x2A2C30, (0x44484E, 0x4E5258, 0x3A3E44)),
    # The pine forest: dark rock deep in moss on a floor of needles.
    3: Land((0x5E5A48, 0x4E4A3C, 0x686452, 0x46423A), "moss", 0x3E5A2A, 0x262A1C, (0x3E3A2A, 0x464230, 0x34301E)),
    # The wizards' land: violet slate where crystals grow.
    4: Land((0x5E5670, 0x4E4860, 0x6A6280, 0x46405A), "crystal", 0xA080FF, 0x221E2A, (0x3A3446, 0x443E52, 0x302A3A)),
    # The king's land: pale grey stone.
    5: Land((0x8A8680, 0x7A7670, 0x96928A, 0x6E6A64), "moss", 0x56703C, 0x34302C, (0x524C46, 0x5C5650, 0x48423C)),
    # The dry land: red sandstone under dry grass.
    6: Land((0xA0583A, 0x8A4A32, 0xB06A48, 0x7A4030), "moss", 0xB09A50, 0x3A2418, (0x5A3626, 0x643E2C, 0x4E2E20)),
    # The sea coast: dark wet rock hung with weed, on a floor of wet sand.
    7: Land((0x4A5058, 0x3E444C, 0x565E66, 0x363C42), "moss", 0x2E5A3A, 0x3A342A, (0x4E4638, 0x585040, 0x443C30)),
    # The dwarves' mines: black basalt veined with gold.
    8: Land((0x4A4440, 0x3C3632, 0x56504A, 0x34302C), "ore", 0xF0C040, 0x1E1A16, (0x34302C, 0x3C3834, 0x2C2824)),
}


def read_looks(_root):
    return {}


def to_model(x, y, z=0.0):
    """A point of the cave (map x, map y down, height) in the model."""
    return (x, -y * DEPTH_STRETCH, z)


def rock(parent, centre, radii, mat, seed, turn):
    """A boulder: a rough, faceted lump, broken by noise."""
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=3, radius=1)
    obj = bpy.context.active_object
    texture = bpy.data.textures.new("rock%d" % seed, "CLOUDS")
    texture.noise_scale = 0.55
    texture.noise_depth = 2
    displace = obj.modifiers.new("broken", "DISPLACE")
    displace.texture = texture
    displace.texture_coords = "LOCAL"
    displace.strength = 0.35
    displace.mid_level = 0.5
    # Each boulder its own part of the noise.
    obj.location = centre
    obj.scale = radii
    obj.rotation_euler = (seed % 7 * 0.4, seed % 5 * 0.5, turn)
    obj.data.materials.append(mat)
    obj.parent = parent
    return obj


def tuft(parent, land, centre, rx, ry, rng):
    """What lies on a boulder's top in the land: a tuft of moss or grass, a
    cap of snow, a crystal or a vein of gold."""
    x, y, z = centre
    if land.tuft == "crystal":
        for k in range(2):
            base = to_model(x + (k - 0.5) * rx * 0.5, y, z - 0.5)
            tip = (base[0] + (k - 0.5) * 1.5, base[1], base[2] + 4.5 + k * 1.5)
            cone(parent, base, tip, 1.3, 0.2, material(land.tuft_colour, 0.2, 0.0, 1.2), 6)
    elif land.tuft == "ore":
        for k in range(3):
            ball(parent, to_model(x + rng.uniform(-rx, rx) * 0.5, y + rng.uniform(-ry, ry) * 0.4, z - 0.3),
                 (0.9, 0.9 * DEPTH_STRETCH, 0.7), material(land.tuft_colour, 0.25, 0.9, 0.3), segments=8)
    else:
        ball(parent, to_model(x, y, z), (rx * 0.45, ry * 0.4 * DEPTH_STRETCH, 1.2),
             material(land.tuft_colour, 0.9), segments=10)


def boulders(parent, land, rect, open_sides, rng):
    """Fills the piece's rectangle with a heap of boulders, larger at its
    middle line, lower towards the cave's inside and rounded off where the
    road passes; a few tufts of moss on their tops."""
    x0, y0, w, h = rect
    along_x = w > h
    length, depth = (w, h) if along_x else (h, w)
    count = max(3, int(length / 9))
    for k in range(count):
        t = (k + 0.5) / count
        end = min(t, 1 - t) * length
        shrink = 1.0
        if ("n" in open_sides and not along_x and t < 0.25) or ("s" in open_sides and not along_x and t > 0.75):
            shrink = 0.65 + 0.35 * min(1.0, end / (length * 0.25))
        for layer in range(2):
            r = (depth * (0.42 if layer == 0 else 0.3)) * shrink * rng.uniform(0.85, 1.1)
            jitter = rng.uniform(-0.25, 0.25) * depth
            if along_x:
                cx, cy = x0 + t * w + rng.uniform(-2, 2), y0 + h / 2 + jitter * (0.6 if layer else 0.3)
            else:
                cx, cy = x0 + w / 2 + jitter * (0.6 if layer else 0.3), y0 + t * h + rng.uniform(-2, 2)
            # Inside the piece's part: a boulder keeps to its rectangle.
            rx = min(r, (w / 2) * 0.98) if not along_x else r * rng.uniform(1.0, 1.3)
            ry = min(r, (h / 2) * 0.98) if along_x else r * rng.uniform(1.0, 1.3)
            cx = min(max(cx, x0 + rx), x0 + w - rx)
            cy = min(max(cy, y0 + ry), y0 + h - ry)
            height = r * (1.1 if layer == 0 else 1.5)
            stone = material(land.rocks[rng.randrange(len(land.rocks))], 0.9)
            rock(parent, to_model(cx, cy, height * 0.25), (rx * 0.92, ry * 0.92 * DEPTH_STRETCH, height * 0.8), stone,
                 rng.randrange(1000), rng.uniform(-0.2, 0.2))
            if layer == 1 and rng.random() < 0.45:
                tuft(parent, land, (cx - rx * 0.2, cy - ry * 0.2, height * 0.25 + height * 0.72), rx, ry, rng)


def floor(parent, land, rng):
    """The cave's floor: dark earth, flagstones worn into it and pebbles."""
    earth = material(land.earth, 0.95)
    box(parent, to_model(64, 64, -1.0), (140, 140 * DEPTH_STRETCH, 2.0), earth)
    for _ in range(26):
        x, y = rng.uniform(14, 114), rng.uniform(14, 114)
        r = rng.uniform(3.0, 7.5)
        shade = rng.choice(land.stones)
        ball(parent, to_model(x, y, 0.0), (r, r * rng.uniform(0.6, 1.0) * DEPTH_STRETCH, 0.7), material(shade, 0.9),
             rotation=(0, 0, rng.uniform(0, math.pi)), segments=12)
    for _ in range(40):
        x, y = rng.uniform(8, 120), rng.uniform(8, 120)
        r = rng.uniform(0.6, 1.6)
        ball(parent, to_model(x, y, 0.3), (r, r * DEPTH_STRETCH, r * 0.7), material(0x6A6258, 0.8), segments=8)


def build(art_id, frame, frames, looks):
    """Builds the piece's model in the empty scene and returns its root."""
    root = joint(None, (0, 0, 0), (math.radians(VIEW_PITCH - CAMERA_PITCH), 0, 0))
    piece, _, chapter = art_id.partition("Chapter")
    land = LANDS[int(chapter) if chapter else 1]
    # One chapter's cave is laid out as another's, in its own rock.
    rng = Random(zlib.crc32(piece.encode()))
    if piece == "MapCaveBase":
        floor(root, land, rng)
    else:
        rect, open_sides = PIECES[piece]
        boulders(root, land, rect, open_sides, rng)
    return root
