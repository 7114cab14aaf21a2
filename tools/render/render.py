# Renders the pictures the art catalogue gives to the render painter, inside
# Blender: blender -b --factory-startup --python tools/render/render.py --
#   --root REPO [--only NAME ...] [--part K/N --fragment FILE]
# NAME is a picture's id, a kind's name ("Peasant" renders every
# "UNIT_Peasant_..." picture) or a scene's ("towers"). Each picture is a strip of its frames at the
# atlas's size (twice the design size), written to data/renders/<id>.png,
# and its line in data/renders/manifest.txt is written again; with --part,
# only every N-th picture from the K-th, its lines written to FILE for
# common.py to merge (scripts/render-art runs one such part a core).
#
# How a frame is made: the scene's model at the frame's pose, lit from the
# upper left as the ground is lit (a rim light from behind), seen by an
# orthographic camera from the game's view angle, rendered by Cycles on the
# processor at SUPERSAMPLE times the atlas's size with a transparent
# background; then outlined in ink (so that it reads on every ground) and
# reduced by averaging, alpha-weighted.
import argparse
import math
import os
import sys

sys.dont_write_bytecode = True

import bpy
import numpy as np
from mathutils import Vector

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "scenes"))
import common  # noqa: E402
import shapes  # noqa: E402

SUPERSAMPLE = 2
SAMPLES = 20
SEED = 7
# The camera looks down at the ground at this angle.
PITCH = math.radians(30)
# Where the light comes from: the left of the screen and above, a little from
# the viewer's side, so that the upper-left edges catch it and the front is lit.
KEY = Vector((-1.0, -0.35, 1.3)).normalized()
RIM = Vector((0.9, 1.2, 0.5)).normalized()
# The outline: ink about 1.3 design units wide round the figure.
OUTLINE = 1.3
INK = (0x14 / 255, 0x18 / 255, 0x22 / 255)
# The ground under the figure lies this many design units above its anchor,
# so that the front of its feet stands two units above it (a scene may say
# otherwise in its own FOOT_LIFT).
FOOT_LIFT = 5.0
# The soft shadow a scene may lay under its pictures (towers, buildings):
# its darkness, and how opaque it is at most, so that it never counts as
# the body.
SHADOW = (0x0C / 255, 0x08 / 255, 0x06 / 255)
SHADOW_ALPHA = 0.45


def clear_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    for mesh in list(bpy.data.meshes):
        bpy.data.meshes.remove(mesh)
    for mat in list(bpy.data.materials):
        bpy.data.materials.remove(mat)


def setup(job, lift):
    scene = bpy.context.scene
    render = scene.render
    render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = SAMPLES
    scene.cycles.use_adaptive_sampling = False
    scene.cycles.use_denoising = False
    scene.cycles.seed = SEED
    scene.cycles.use_animated_seed = False
    scene.cycles.max_bounces = 4
    scene.cycles.diffuse_bounces = 2
    scene.cycles.glossy_bounces = 2
    scene.cycles.transparent_max_bounces = 4
    scene.cycles.pixel_filter_type = "BLACKMAN_HARRIS"
    scene.cycles.filter_width = 1.5
    render.film_transparent = True
    render.use_stamp = False
    # One thread a picture, and the render step runs a process a core. Even
    # so a second render is not always the same bytes: the light Cycles
    # gathers differs between runs by about 1e-5 (its scene is built in
    # parallel), which now and then turns a pixel's rounding by a level.
    render.threads_mode = "FIXED"
    render.threads = 1
    render.resolution_x = job.width * common.ART_SCALE * SUPERSAMPLE
    render.resolution_y = job.height * common.ART_SCALE * SUPERSAMPLE
    render.resolution_percentage = 100
    render.image_settings.file_format = "OPEN_EXR"
    render.image_settings.color_depth = "32"
    render.image_settings.color_mode = "RGBA"
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "None"
    scene.view_settings.exposure = 0
    scene.view_settings.gamma = 1

    world = bpy.data.worlds.new("sky") if scene.world is None else scene.world
    scene.world = world
    world.use_nodes = True
    background = world.node_tree.nodes["Background"]
    background.inputs["Color"].default_value = (0.62, 0.68, 0.80, 1)
    background.inputs["Strength"].default_value = 0.55

    # The camera: the design unit is the model's unit; the unit's anchor
    # (less the foot's lift) falls on the model's origin.
    camera_data = bpy.data.cameras.new("camera")
    camera_data.type = "ORTHO"
    camera_data.ortho_scale = max(job.width, job.height)
    camera = bpy.data.objects.new("camera", camera_data)
    bpy.context.collection.objects.link(camera)
    scene.camera = camera
    ax, ay = job.anchor
    forward = Vector((0, math.cos(PITCH), -math.sin(PITCH)))
    up = Vector((0, math.sin(PITCH), math.cos(PITCH)))
    centre = Vector((0, 0, 0)) - Vector((ax - job.width / 2, 0, 0)) + up * ((ay - lift) - job.height / 2)
    camera.location = centre - forward * 300
    camera.rotation_euler = (math.pi / 2 - PITCH, 0, 0)
    camera_data.clip_end = 1000

    for name, direction, strength, angle in (("key", KEY, 3.4, 8.0), ("rim", RIM, 2.2, 4.0)):
        light_data = bpy.data.lights.new(name, "SUN")
        light_data.energy = strength
        light_data.angle = math.radians(angle)
        light = bpy.data.objects.new(name, light_data)
        bpy.context.collection.objects.link(light)
        light.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()


def render_frame(path):
    bpy.context.scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    image = bpy.data.images.load(path)
    width, height = image.size
    pixels = np.array(image.pixels[:], dtype=np.float32).reshape(height, width, 4)
    bpy.data.images.remove(image)
    os.remove(path)
    # Rows bottom to top in Blender; premultiplied linear light from EXR.
    return pixels[::-1]


def to_srgb(linear):
    linear = np.clip(linear, 0, 1)
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * np.power(linear, 1 / 2.4) - 0.055)


def finish(pixels, scale, opacity=1.0):
    """Outlines the premultiplied frame in ink and reduces it by `scale`."""
    alpha = pixels[:, :, 3]
    radius = OUTLINE * common.ART_SCALE * scale
    r = int(math.ceil(radius))
    grown = np.zeros_like(alpha)
    padded = np.pad(alpha, r)
    h, w = alpha.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            distance = math.hypot(dx, dy)
            if distance > radius + 0.5:
                continue
            weight = min(1.0, radius + 0.5 - distance)
            grown = np.maximum(grown, padded[r + dy : r + dy + h, r + dx : r + dx + w] * weight)
    # The figure over its ink, both premultiplied, in the display's colours:
    # the colours are turned to sRGB before the reduction so that the
    # edges keep the weight they have on screen.
    colour = np.zeros_like(pixels)
    covered = alpha > 1e-6
    straight = np.where(covered[:, :, None], pixels[:, :, :3] / np.maximum(alpha, 1e-6)[:, :, None], 0)
    srgb = to_srgb(straight) * alpha[:, :, None]
    ink_alpha = np.clip(grown, 0, 1) * (1 - alpha)
    colour[:, :, :3] = srgb + np.array(INK, dtype=np.float32) * ink_alpha[:, :, None]
    colour[:, :, 3] = alpha + ink_alpha
    small = colour.reshape(h // scale, scale, w // scale, scale, 4).mean(axis=(1, 3))
    a = small[:, :, 3]
    rgb_out = np.where(a[:, :, None] > 1e-6, small[:, :, :3] / np.maximum(a, 1e-6)[:, :, None], 0)
    out = np.concatenate([rgb_out, a[:, :, None] * opacity], axis=2)
    return np.clip(np.round(out * 255), 0, 255).astype(np.uint8)


def veil(shape, cx, cy, rx, ry, stops):
    """An elliptic radial gradient of alpha (stops: (t, alpha) pairs) centred
    at (cx, cy) with radii rx, ry, in pixels."""
    h, w = shape
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    t = np.sqrt(((xs + 0.5 - cx) / rx) ** 2 + ((ys + 0.5 - cy) / ry) ** 2)
    ts, alphas = zip(*stops)
    return np.interp(t, ts, alphas).astype(np.float32)


def under_shadow(frame, job, lift, half_width, depth):
    """Lays the soft shadow the light from the upper left casts under the
    figure's foot: a dark contact under it and a wider veil falling to the
    lower right, fading to nothing at its rim."""
    s = common.ART_SCALE
    fx, fy = job.anchor[0] * s, (job.anchor[1] - lift - 1) * s
    hw, d = half_width * s, depth * s
    shape = frame.shape[:2]
    cast = veil(shape, fx + hw * 0.4, fy + d * 0.35, hw * 1.1, d, ((0, 0.85), (0.6, 0.55), (1, 0)))
    contact = veil(shape, fx + hw * 0.12, fy + d * 0.1, hw * 0.85, d * 0.5, ((0, 0.9), (0.7, 0.45), (1, 0)))
    shade = (cast + contact * (1 - cast)) * SHADOW_ALPHA
    figure = frame.astype(np.float32) / 255
    a = figure[:, :, 3]
    out_a = a + shade * (1 - a)
    under = shade * (1 - a)
    rgb = (figure[:, :, :3] * a[:, :, None] + np.array(SHADOW, dtype=np.float32) * under[:, :, None])
    rgb = np.where(out_a[:, :, None] > 1e-6, rgb / np.maximum(out_a, 1e-6)[:, :, None], 0)
    out = np.concatenate([rgb, out_a[:, :, None]], axis=2)
    return np.clip(np.round(out * 255), 0, 255).astype(np.uint8)


def main():
    argv = sys.argv[sys.argv.index("--") + 1 :] if "--" in sys.argv else []
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--only", action="append", default=[])
    parser.add_argument("--scratch", default="/tmp")
    parser.add_argument("--part", default="1/1")
    parser.add_argument("--fragment")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    jobs = common.render_jobs(root)
    if args.only:
        wanted = set(args.only)
        jobs = [j for j in jobs if j.id in wanted or j.scene in wanted or any(j.id.startswith("UNIT_" + w + "_") for w in wanted)]
        if not jobs:
            sys.exit("render: no picture of the catalogue's render rows matches " + ", ".join(args.only))
    part, parts = (int(v) for v in args.part.split("/"))
    jobs = jobs[part - 1 :: parts]
    inputs, pictures = common.read_manifest(root)
    if args.fragment:
        pictures = {}
    os.makedirs(os.path.join(root, common.RENDER_DIR), exist_ok=True)
    # The inputs are hashed before the first render, with the scripts as
    # they were imported: a script edited while the pictures render leaves
    # them stale in the manifest, as they are.
    modules, hashes = {}, {}
    for job in jobs:
        if job.scene not in modules:
            modules[job.scene] = __import__(job.scene)
            inputs[job.scene] = common.scene_inputs(root, job.scene)
        hashes[job.id] = "%016x" % common.inputs_hash(root, inputs[job.scene], job)
    failed = []
    for job in jobs:
        module = modules[job.scene]
        looks = module.read_looks(root)
        strip = []
        try:
            for frame in range(1, job.frames + 1):
                clear_scene()
                shapes.clear()
                lift = getattr(module, "FOOT_LIFT", FOOT_LIFT)
                setup(job, lift)
                module.build(job.id, frame, job.frames, looks)
                pixels = render_frame(os.path.join(args.scratch, "veltmark-render-%d.exr" % os.getpid()))
                picture = finish(pixels, SUPERSAMPLE, getattr(module, "frame_alpha", lambda _: 1.0)(job.id))
                if hasattr(module, "shadow"):
                    picture = under_shadow(picture, job, lift, *module.shadow(job.id, looks))
                strip.append(picture)
        except Exception as error:  # noqa: BLE001 - one broken model leaves the others to render
            print("render: %s failed: %s: %s" % (job.id, type(error).__name__, error), flush=True)
            failed.append(job.id)
            continue
        whole = np.concatenate(strip, axis=1)
        height, width = whole.shape[:2]
        path = os.path.join(root, common.RENDER_DIR, job.id + ".png")
        common.write_png(path, width, height, whole.tobytes())
        pictures[job.id] = [
            job.scene,
            hashes[job.id],
            "%016x" % common.file_hash(path),
        ]
        print("render: %s (%d frames)" % (job.id, job.frames), flush=True)
    if args.fragment:
        common.write_lines(args.fragment, inputs, pictures)
    else:
        common.write_manifest(root, inputs, pictures)
    if failed:
        sys.exit("render: %d pictures failed: %s" % (len(failed), " ".join(failed)))


main()
