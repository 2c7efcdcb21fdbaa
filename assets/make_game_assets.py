#!/usr/bin/env python3
"""Makes everything the game loads from beside its executable: the stage maps listed in maps.json
(description and three pictures each), the sprites, the menu pictures, the sounds, the menu font and the asset
manifest.

    make_game_assets.py --out BIN [--fontforge PROGRAM]

writes BIN/assets/... and BIN/manifest/default.json. Everything is drawn and synthesised here,
from fixed seeds and in a fixed order, so two runs give the same bytes. Only Python's standard
library is used; the font is built by a second run of this file under fontforge's Python
(`--font-only PATH`), which needs fontforge's own module.
"""
import argparse
import importlib.util
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# One module a family; the PNG writer and the shape functions are the embedded resources' own.
from game.common import H, W, png_bytes, rgb_to_rgba  # noqa: E402
from game.font import build_font  # noqa: E402
from game.maps import Textures, build_maps  # noqa: E402
from game.menu import make_button, make_map_button, make_menu_bg  # noqa: E402
from game.sounds import SOUNDS, wav_bytes  # noqa: E402
from game.sprites import make_aimer, make_ball, make_bullet, make_dust, make_power, make_shaft, make_shockwave  # noqa: E402

FONT_FILE = "assets/fonts/Monkirta Pursuit NC.ttf"
FONT_CLASS = "__ASSET__assets_fonts_monkirta_pursuit_nc_ttf"
# Where a map's description and pictures lie (AssetPaths::mapDescription, AssetPaths::mapPicture).
MAP_FOLDERS = ("assets/data/map/", "assets/images/map/")
# Any fixed instant: the font tables carry a creation time, and it must not be the clock's.
FONT_EPOCH = "1700000000"


# ---------------------------------------------------------------------------------------------
# Output.

def write_file(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def framework_entries():
    """The framework's own manifest entries, when the embedded-resources script provides them."""
    path = os.path.join(HERE, "framework_manifest.py")
    if not os.path.exists(path):
        return []
    loader_spec = importlib.util.spec_from_file_location("framework_manifest", path)
    module = importlib.util.module_from_spec(loader_spec)
    loader_spec.loader.exec_module(module)
    return [dict(e) for e in getattr(module, "ENTRIES", [])]


def build_font_file(root, fontforge):
    out = os.path.join(root, FONT_FILE)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    env = dict(os.environ, SOURCE_DATE_EPOCH=FONT_EPOCH)
    if fontforge and os.path.basename(fontforge).startswith("fontforge"):
        cmd = [fontforge, "-quiet", "-lang=py", "-script", os.path.abspath(__file__), "--font-only", out + ".tmp"]
    else:
        cmd = [fontforge or "/usr/bin/python3", os.path.abspath(__file__), "--font-only", out + ".tmp"]
    subprocess.run(cmd, check=True, env=env, stdout=subprocess.DEVNULL)
    with open(out + ".tmp", "rb") as f:
        data = f.read()
    os.remove(out + ".tmp")
    write_file(root, FONT_FILE, data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", help="the folder of the executable")
    parser.add_argument("--fontforge", help="fontforge, or a Python that can import fontforge")
    parser.add_argument("--font-only", help="build only the font into this file (under fontforge)")
    parser.add_argument("--stamp", help="a file touched when everything is written")
    args = parser.parse_args()
    if args.font_only:
        build_font(args.font_only)
        return
    if not args.out:
        parser.error("--out is required")
    root = args.out
    files = {}

    def put(rel, data):
        files[rel] = data
        write_file(root, rel, data)

    fontforge = args.fontforge or shutil.which("fontforge") or "/usr/bin/python3"
    build_font_file(root, fontforge)
    with open(os.path.join(root, FONT_FILE), "rb") as f:
        files[FONT_FILE] = f.read()

    put("assets/images/aimer.png", make_aimer().png())
    put("assets/images/dust.png", make_dust().png())
    put("assets/images/bullet.png", make_bullet().png())
    put("assets/images/shockwave.png", make_shockwave().png())
    put("assets/images/power_empty.png", make_power(False).png())
    put("assets/images/power_full.png", make_power(True).png())
    put("assets/images/actor/act_shaft.png", make_shaft().png())
    put("assets/images/actor/act_ball_left.png", make_ball(True).png())
    put("assets/images/actor/act_ball_right.png", make_ball(False).png())

    textures = Textures()
    maps = build_maps(textures)
    for name, info in maps.items():
        # the full picture keeps an alpha channel, as the stage writes its alpha from the damage mask
        put("assets/images/map/%s/full.png" % name, png_bytes(W, H, rgb_to_rgba(info["full"], W * H)))
        put("assets/images/map/%s/empty.png" % name, png_bytes(W, H, info["empty"], "rgb"))
        put("assets/images/map/%s/mask.png" % name, png_bytes(W, H, info["mask"], "bits"))
        # the size every picture of the map has, which the stage checks them against
        desc = {"width": W, "height": H, "spawn": info["spawns"], "water": info["water"], "layout": info["layout"]}
        put("assets/data/map/%s.json" % name, (json.dumps(desc, indent=1) + "\n").encode())
        put("assets/images/menu/btn_map_%s.png" % name, make_map_button(info).png())
    put("assets/images/menu/button.png", make_button().png())
    put("assets/images/menu/menu-bg.png", make_menu_bg().png())

    for name, fn in SOUNDS:
        put("assets/sounds/%s.wav" % name, wav_bytes(fn()))

    kinds = {".png": "IMAGE", ".wav": "SOUND", ".ttf": "FONT", ".json": "TEXT"}
    entries = []
    seen = set()
    for entry in framework_entries():
        entries.append(entry)
        seen.add(entry.get("id"))
    for rel in sorted(files):
        if rel in seen:
            raise SystemExit("manifest: %s is listed by the framework as well" % rel)
        # a map's files are read when it is picked, so that a broken one refuses that map alone
        # instead of stopping the start
        entry = {"id": rel, "path": rel, "size": len(files[rel]), "type": kinds[os.path.splitext(rel)[1]],
                 "preload": not rel.startswith(MAP_FOLDERS)}
        if rel == FONT_FILE:
            entry["className"] = FONT_CLASS
        entries.append(entry)
    manifest = {"name": None, "rootPath": "../", "assets": entries}
    put("manifest/default.json", (json.dumps(manifest, indent=1) + "\n").encode())
    # the build compares the manifest's time with the scripts', so it is touched even when unchanged
    os.utime(os.path.join(root, "manifest/default.json"))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("\n".join(sorted(files)) + "\n")


if __name__ == "__main__":
    main()
