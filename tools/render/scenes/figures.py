# What the figures of the heroes' scenes share (the people's and the
# creatures'): the looks table they are coloured from, the sizes of the
# ranks, what a picture's id says (its state, direction and variant), a
# champion's star and the cut-out under the water. Not a scene: the scenes
# that import it list it among their inputs.
import math
import os
import re
import xml.etree.ElementTree as ElementTree

import bpy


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


# The sizes: a plain hero a third larger than his first rendering (so that
# the slimmest, seen from the side, is still 26 units wide on screen), a
# champion about 1.5 times his area, a boss more than twice it.
PLAIN_SCALE = 1.38
CHAMPION_SCALE = 1.30
BOSS_SCALE = 1.60


def holdout():
    mat = bpy.data.materials.new("holdout")
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    cut = nodes.new("ShaderNodeHoldout")
    mat.node_tree.links.new(cut.outputs[0], nodes["Material Output"].inputs["Surface"])
    return mat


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


# The yaw of each drawn direction: the side view faces east, a little
# towards the viewer, the back view north-west.
DIRECTIONS = {"S": 0.0, "SE": 80.0, "N": 180.0, "NW": 225.0}

# The states that hold a pose instead of walking, by the word of their ids.
ACTIONS = {
    "Summon": "raise", "Summonning": "raise", "Transformation": "raise", "Storm": "raise", "Call": "raise",
    "Song": "pray", "Sing": "pray", "Praying": "pray", "Healing": "pray", "WalkingSpell": "pray",
    "Throwing": "throw", "Shot": "throw", "Shoot": "throw",
    "Shield": "protect", "Protect": "protect", "Defeat": "pray",
    "Amok": "smash", "Smash": "smash", "Strip": "raise",
}
GLOWS = {
    "Transformation": 0xB070FF, "Storm": 0x40F080, "Amok": 0xF03020, "Summon": 0x80C0FF,
    "Summonning": 0x80F080, "Healing": 0xFFE070, "Praying": 0xFFE070, "WalkingSpell": 0xD080FF,
    "Song": 0xFFD060, "Sing": 0xFFD060, "Charged": 0x60C0FF, "Call": 0xFFD060,
}


class Picture:
    """What a picture's id says: its state, direction and variant."""

    def __init__(self, art_id):
        tail = art_id.split("_", 2)[2] if art_id.count("_") >= 2 else ""
        self.form = ""
        if tail[:1].isdigit() and tail[1:2] == "_":
            self.form, tail = tail[0], tail[2:]
        m = re.match(r"^(.*?)(SE|NW|N|S)?(?:_?(\d))?$", tail)
        word, direction, self.variant = m.group(1), m.group(2) or "S", m.group(3) or ""
        if word.endswith("Walking2") or word == "Walking2Death":
            self.variant = "2"
        self.direction = direction
        self.dying = "Death" in word or word == "Defeat"
        self.flying = "Flying" in word
        self.swimming = "Swimming" in word
        self.invisible = "Invisible" in word
        self.charged = "Charged" in word
        self.defeated = word.startswith("Defeated")
        base = word.replace("Walking2", "").replace("Walking", "").replace("Flying", "").replace("Swimming", "")
        base = base.replace("Invisible", "").replace("Charged", "").replace("Defeated_", "").replace("Death", "")
        self.word = base or ("Death" if self.dying else "")
        self.pose = ACTIONS.get(word, ACTIONS.get(base, "walk"))
        if word == "Defeat":
            self.dying, self.pose = False, "pray"
        self.glow = GLOWS.get(word) or GLOWS.get(base) or (GLOWS["Charged"] if self.charged else None)
