#!/usr/bin/python3
# Makes the resources that travel inside the executable (default fonts, sounds and pictures of
# the framework, the preloader's pictures, the virtual pad's region text) and the C++ source
# that holds them as the program's named-resource table.
#   make_embedded_assets.py OUTPUT_DIR
# writes every resource as a file in OUTPUT_DIR and OUTPUT_DIR/EmbeddedResources.cpp. Needs
# Python's fontforge module (Debian's python3-fontforge) and sox. Two runs write the same bytes.
import os
import sys

# fontforge stamps creation and modification times into the fonts; fixed, two runs agree.
os.environ["SOURCE_DATE_EPOCH"] = "1700000000"

# The build runs this from the source tree; it leaves no compiled modules there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from embedded import fonts, pictures, sounds  # noqa: E402

# Resource name -> file made for it.
RESOURCES = [
    ("WREN_font___ASSET__finch_fonts_cellpix8_ttf", "cellpix8.ttf"),
    ("WREN_font___ASSET__finch_fonts_debugsans_ttf", "debugsans.ttf"),
    ("__ASSET__:file___ASSET__finch_sounds_beep_ogg", "beep.ogg"),
    ("__ASSET__:file___ASSET__finch_sounds_finch_ogg", "finch.ogg"),
    ("__ASSET__:image___ASSET__finch_images_logo_default_png", "logo_default.png"),
    ("__ASSET__:image___ASSET__finch_images_ui_button_png", "button.png"),
    ("__ASSET__:image___ASSET__finch_images_transitions_circle_png", "circle.png"),
    ("__ASSET__:image___ASSET__finch_images_transitions_diagonal_gradient_png", "diagonal_gradient.png"),
    ("__ASSET__:image___ASSET__finch_images_transitions_diamond_png", "diamond.png"),
    ("__ASSET__:image___ASSET__finch_images_transitions_square_png", "square.png"),
    ("__ASSET__:bitmap__Preloader_PreloadSprA", "preload_a.png"),
    ("__ASSET__:bitmap__Preloader_PreloadSprB", "preload_b.png"),
    ("__ASSET__:bitmap_finch_system_GraphicLogo", "graphic_logo.png"),
    ("__ASSET__:bitmap_finch_input_mouse__FinMouse_GraphicCursor", "cursor.png"),
    ("__ASSET__:bitmap_finch_system_GraphicVirtualInput", "virtual_input.png"),
    ("__ASSET__:file_finch_system_VirtualInputData", "virtual_input.txt"),
]


def make_all(out_dir):
    made = {}
    made.update(fonts.build(out_dir))
    made.update(sounds.build(out_dir))
    made["logo_default.png"] = pictures.logo_default()
    made["button.png"] = pictures.button()
    for kind in ("circle", "diamond", "square"):
        made[kind + ".png"] = pictures.transition(kind)
    made["diagonal_gradient.png"] = pictures.diagonal_gradient()
    made["preload_a.png"], made["preload_b.png"] = pictures.preloader_pictures()
    made["graphic_logo.png"] = pictures.graphic_logo()
    made["cursor.png"] = pictures.cursor()
    made["virtual_input.png"] = pictures.virtual_pad()
    made["virtual_input.txt"] = pictures.region_text()
    return made


def cpp_source(made):
    lines = [
        "// Made by assets/make_embedded_assets.py: the executable's named resources.",
        "#include <cstdint>",
        "",
        '#include "runtime/Resource.h"',
        "",
        "namespace {",
        "",
    ]
    for i, (name, file) in enumerate(RESOURCES):
        data = made[file]
        lines.append("// %s (%d bytes)" % (file, len(data)))
        lines.append("alignas(16) const uint8_t resource%d[] = {" % i)
        for start in range(0, len(data), 24):
            lines.append("    " + ",".join(str(b) for b in data[start:start + 24]) + ",")
        lines.append("};")
    lines.append("")
    lines.append("const runtime::ResourceEntry entries[] = {")
    for i, (name, _) in enumerate(RESOURCES):
        lines.append('    {"%s", resource%d, sizeof resource%d},' % (name, i, i))
    lines.append("};")
    lines.append("")
    lines.append("const runtime::ResourceTable table(entries);")
    lines.append("")
    lines.append("}  // namespace")
    return "\n".join(lines) + "\n"


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_embedded_assets.py OUTPUT_DIR")
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    made = make_all(out_dir)
    for file, data in made.items():
        write_if_changed(os.path.join(out_dir, file), data)
    write_if_changed(os.path.join(out_dir, "EmbeddedResources.cpp"), cpp_source(made).encode("ascii"))


if __name__ == "__main__":
    main()
