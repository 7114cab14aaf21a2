# What every scene's models are made of: materials by colour, and the
# primitives (balls, eggs between two points, cones, rods, boxes, rings)
# placed in one design unit a model unit, each smooth-shaded and parented
# to a joint so that a part of a model turns with its joint.
#
# Run inside Blender by render.py and the scene scripts.
import bpy
from mathutils import Matrix, Vector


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



# Fire: orange round a yellow heart.
FIRE = 0xFF7A20
FIRE_HEART = 0xFFE070


def glow(hex_colour, strength=1.0):
    """A surface giving its own light: fire, witch-light. Above about 1.5 the
    display's white eats its colour."""
    return material(hex_colour, 0.5, 0.0, min(strength, 1.4))


def clear():
    """Forgets the materials of the scene that was cleared."""
    _materials.clear()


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


def flame(parent, base, height, width, lean=0.0):
    """A tongue of fire standing on `base`: an orange cone round a yellow one,
    its tip `lean` to the side."""
    x, y, z = base
    cone(parent, (x, y, z), (x + lean, y, z + height), width / 2, 0.2, glow(FIRE, 1.4), 12)
    cone(parent, (x, y - width * 0.08, z), (x + lean * 0.6, y - width * 0.08, z + height * 0.62), width * 0.3, 0.2,
         glow(FIRE_HEART, 1.4), 10)
