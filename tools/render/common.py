# What every scene script shares: which pictures the art catalogue asks to
# be rendered, the hash of a picture's inputs that the manifest keeps, and a
# plain PNG writer (so that the bytes of a picture depend on its pixels
# alone, not on an image library's version or settings).
#
# Plain Python: it runs inside Blender and outside it.
import fnmatch
import os
import re
import struct
import zlib

RENDER_DIR = "data/renders"
MANIFEST = RENDER_DIR + "/manifest.txt"
CATALOGUE = "data/art_catalogue.txt"
IMG_IDS = "src/ids/IMG_ID.h"

# Pictures are drawn at twice their design size, as every painter draws.
ART_SCALE = 2

FNV_OFFSET = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3


def fnv1a(data, value=FNV_OFFSET):
    """FNV-1a, 64 bits: the manifest's hash, small enough to write again in C++."""
    for byte in data:
        value = ((value ^ byte) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return value


class Job:
    """One picture to render: an art id, its frames and its design size."""

    def __init__(self, art_id, frames, width, height, anchor, scene):
        self.id = art_id
        self.frames = frames
        self.width = width
        self.height = height
        self.anchor = anchor_point(anchor, width, height)
        self.scene = scene

    def descriptor(self):
        return "%s %d %dx%d %g,%g %s" % (
            self.id, self.frames, self.width, self.height, self.anchor[0], self.anchor[1], self.scene)


def anchor_point(text, width, height):
    """The catalogue's anchor as a point of the picture, in design units."""
    named = {"center": (width / 2, height / 2), "bottom": (width / 2, height), "topleft": (0, 0),
             "bottomleft": (0, height)}
    if text in named:
        return named[text]
    x, y = text.split(",")
    return float(x), float(y)


def img_ids(root):
    with open(os.path.join(root, IMG_IDS), encoding="utf-8") as f:
        return re.findall(r'X\(\w+, "([^"]+)"\)', f.read())


def expand(name):
    """An "art" line's name with its choices spelled out: "A{,B,C}" is A, AB
    and AC."""
    m = re.search(r"\{([^}]*)\}", name)
    if not m:
        return [name]
    return [n for choice in m.group(1).split(",") for n in expand(name[: m.start()] + choice + name[m.end() :])]


def render_jobs(root):
    """The pictures the catalogue gives to the render painter: each id of
    the image table placed by the first rule whose pattern matches it, and
    each picture the catalogue names on an "art" line."""
    rules, named = [], []
    with open(os.path.join(root, CATALOGUE), encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 10 and fields[0] == "rule" and fields[1] == "IMG_ID":
                pattern, frames, size, anchor = fields[3], fields[5], fields[6], fields[7]
                rest = fields[10:]
                if rest and rest[0].startswith("{"):
                    rest = rest[1:]
                rules.append((pattern, int(frames), size, anchor, " ".join(rest)))
            elif len(fields) >= 10 and fields[0] == "art":
                frames, size, anchor = fields[4], fields[5], fields[6]
                for art_id in expand(fields[2]):
                    named.append((art_id, int(frames), size, anchor, " ".join(fields[9:])))
    jobs = []
    # The table may list an id twice; its picture is rendered once (two
    # Blenders writing one file at once would leave neither's bytes).
    seen = set()

    def add(art_id, frames, size, anchor, recipe):
        painter, _, items = recipe.partition(":")
        if painter == "render" and art_id not in seen:
            seen.add(art_id)
            width, height = (int(v) for v in size.split("x"))
            jobs.append(Job(art_id, frames, width, height, anchor, items.split(",")[0]))

    for art_id in img_ids(root):
        for pattern, frames, size, anchor, recipe in rules:
            if fnmatch.fnmatchcase(art_id, pattern):
                add(art_id, frames, size, anchor, recipe)
                break
    for entry in named:
        add(*entry)
    return jobs


def scene_inputs(root, scene):
    """The files a scene's pictures are made from: the render step's own
    files (this folder's), the scene's script (scenes/<scene>.py) and the
    tables the scene reads (listed in its own INPUTS). Another scene's
    script is none of them."""
    here = "tools/render"
    files = sorted(
        here + "/" + name
        for name in os.listdir(os.path.join(root, here))
        if os.path.isfile(os.path.join(root, here, name)) and not name.endswith(".pyc")
    )
    module = __import__(scene)
    return files + [here + "/scenes/" + scene + ".py"] + list(module.INPUTS)


def inputs_hash(root, files, job):
    value = FNV_OFFSET
    for name in files:
        value = fnv1a(name.encode() + b"\0", value)
        with open(os.path.join(root, name), "rb") as f:
            value = fnv1a(f.read(), value)
        value = fnv1a(b"\0", value)
    return fnv1a(job.descriptor().encode(), value)


def file_hash(path):
    with open(path, "rb") as f:
        return fnv1a(f.read())


def write_png(path, width, height, rgba):
    """rgba: bytes, rows top to bottom, 8 bits a channel, straight alpha."""
    raw = b"".join(b"\0" + rgba[y * width * 4 : (y + 1) * width * 4] for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_manifest(root):
    inputs, pictures = {}, {}
    path = os.path.join(root, MANIFEST)
    if not os.path.exists(path):
        return inputs, pictures
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if fields[0] == "inputs":
                inputs[fields[1]] = fields[2:]
            elif fields[0] == "picture":
                pictures[fields[1]] = fields[2:]
    return inputs, pictures


def write_lines(path, inputs, pictures):
    """The manifest's lines alone: a part's fragment."""
    with open(path, "w", encoding="utf-8") as f:
        for scene in sorted(inputs):
            f.write("inputs " + scene + " " + " ".join(inputs[scene]) + "\n")
        for art_id in sorted(pictures):
            f.write("picture " + art_id + " " + " ".join(pictures[art_id]) + "\n")


def merge(root, fragments):
    """Writes the manifest again with the lines of the parts' fragments."""
    inputs, pictures = read_manifest(root)
    for fragment in fragments:
        with open(fragment, encoding="utf-8") as f:
            for line in f:
                fields = line.split()
                if fields and fields[0] == "inputs":
                    inputs[fields[1]] = fields[2:]
                elif fields and fields[0] == "picture":
                    pictures[fields[1]] = fields[2:]
    write_manifest(root, inputs, pictures)


def write_manifest(root, inputs, pictures):
    lines = [
        "# The rendered pictures (scripts/render-art) and what they were made from.",
        "#   inputs <scene> <file> ...: the files a scene's pictures are made from",
        "#   picture <id> <scene> <inputs> <png>: the FNV-1a 64 hash of the inputs",
        "#     (each file's path, a NUL, its bytes and a NUL, then the line",
        '#     "<id> <frames> <W>x<H> <anchor x>,<anchor y> <scene>", the numbers',
        "#     as printf's %g writes them) and of the PNG file",
        "# Rendering twice on one machine gives the same pictures, but not always",
        "# the same bytes: Cycles on the processor, one thread a picture, with a",
        "# fixed seed and sample count, no denoiser, no time stamp, still gathers",
        "# light that differs between runs by about 1e-5 (its scene is built in",
        "# parallel), and now and then a pixel rounds a level the other way. So a",
        "# picture is stale when its inputs' hash changes, never for its bytes.",
    ]
    for scene in sorted(inputs):
        lines.append("inputs " + scene + " " + " ".join(inputs[scene]))
    for art_id in sorted(pictures):
        lines.append("picture " + art_id + " " + " ".join(pictures[art_id]))
    with open(os.path.join(root, MANIFEST), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    # python3 tools/render/common.py --root REPO --merge FRAGMENT ...
    import argparse
    import sys

    sys.dont_write_bytecode = True
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--merge", nargs="+", required=True)
    args = parser.parse_args()
    merge(os.path.abspath(args.root), args.merge)
