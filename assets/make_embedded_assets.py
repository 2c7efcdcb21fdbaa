#!/usr/bin/python3
# Makes the resources that travel inside the executable (default fonts, sounds and pictures of
# the framework, the preloader's pictures, the virtual pad's region text), the C++ source that
# holds them as the program's named-resource table, and the classes that build the framework's
# fonts, pictures and sounds from those resources.
#   make_embedded_assets.py OUTPUT_DIR
# writes every resource as a file in OUTPUT_DIR, OUTPUT_DIR/EmbeddedResources.cpp and
# OUTPUT_DIR/EmbeddedClasses.{h,cpp}. Needs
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


# A resource named with one of these prefixes and "__ASSET__..." after it is built by a class of
# that name: (prefix, kind).
CLASS_PREFIXES = [
    ("WREN_font_", "font"),
    ("__ASSET__:image_", "image"),
    ("__ASSET__:file_", "sound"),
]


def asset_classes():
    """(kind, class name, resource name) of every resource a class builds, in table order."""
    classes = []
    for name, _ in RESOURCES:
        for prefix, kind in CLASS_PREFIXES:
            if name.startswith(prefix + "__ASSET__"):
                classes.append((kind, name[len(prefix):], name))
    return classes


def heron_font(cls):
    return "__ASSET__HERON__" + cls[len("__ASSET__"):]


CLASSES_HEADER = """// Made by assets/make_embedded_assets.py from its resource list: the classes that build the
// framework's fonts, pictures and sounds from the executable's resources. A stored font is an
// application-layer class that loads the bytes and a display-layer companion that shares its face;
// a picture decodes its resource into a new image, whatever size or fill its creator asks for; a
// sound is a byte buffer over a fresh copy of its Ogg Vorbis resource, which the asset library
// decodes into an audio buffer.
#pragma once

#include <string>

#include "heron/text/Font.h"
#include "runtime/ClassDecl.h"
#include "wren/graphics/Image.h"
#include "wren/text/Font.h"
#include "wren/utils/Bytes.h"
"""

CLASSES_SOURCE = """// Made by assets/make_embedded_assets.py from its resource list.
#include "EmbeddedClasses.h"

#include "runtime/ClassInfo.h"
#include "wren/utils/Resource.h"
"""

BASES = {"font": "wren::text::Font", "image": "wren::graphics::Image", "sound": "wren::utils::Bytes"}


def classes_header():
    out = [CLASSES_HEADER]
    for kind, cls, _ in asset_classes():
        out.append("\nclass %s : public %s {\n    RUNTIME_CLASS(%s);\n\n    %s();\n\n    static std::string resourceName;\n"
                   % (cls, BASES[kind], cls, cls))
        if kind == "sound":
            out.append("\nprivate:\n    explicit %s(const runtime::Ref<wren::utils::Bytes>& stored);\n" % cls)
        out.append("};\n")
    for kind, cls, _ in asset_classes():
        if kind == "font":
            heron = heron_font(cls)
            out.append("\nclass %s : public heron::text::Font {\n    RUNTIME_CLASS(%s);\n\n    %s();\n};\n"
                       % (heron, heron, heron))
    return "".join(out)


def classes_source():
    out = [CLASSES_SOURCE]
    for kind, cls, name in asset_classes():
        out.append('\nstd::string %s::resourceName = "%s";\n\n' % (cls, name))
        out.append('RUNTIME_REGISTER_CLASS(%s, "%s", %s) {\n' % (cls, cls, BASES[kind]))
        if kind == "font":
            out.append('    c.staticField("resourceName", &%s::resourceName);\n' % cls)
        out.append("    c.constructor([](runtime::Args) { return runtime::make<%s>(); });\n}\n\n" % cls)
        if kind == "font":
            out.append("// A stored font starts unnamed and without a face; the face's family name becomes its name.\n"
                       "%s::%s() : wren::text::Font(runtime::EmptyInit{}) {\n"
                       "    __construct(std::nullopt);\n"
                       "    __fromBytes(wren::utils::Resource::getBytes(resourceName));\n}\n" % (cls, cls))
            heron = heron_font(cls)
            out.append('\nRUNTIME_REGISTER_CLASS(%s, "%s", heron::text::Font) {\n'
                       "    c.constructor([](runtime::Args) { return runtime::make<%s>(); });\n}\n\n" % (heron, heron, heron))
            out.append("// The display-layer companion takes over the application-layer font's face and metrics, which\n"
                       "// marks it initialised; its own construction then loads nothing more.\n"
                       "%s::%s() { __fromWrenFont(runtime::make<%s>()); }\n" % (heron, heron, cls))
        elif kind == "image":
            out.append("%s::%s() { __fromBytes(wren::utils::Resource::getBytes(resourceName)); }\n" % (cls, cls))
        else:
            out.append("%s::%s() : %s(wren::utils::Resource::getBytes(resourceName)) {}\n\n"
                       "// Over the looked-up copy's storage: no second copy.\n"
                       "%s::%s(const runtime::Ref<wren::utils::Bytes>& stored) : Bytes(stored->length, stored->b) {}\n"
                       % (cls, cls, cls, cls, cls))
    return "".join(out)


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
    write_if_changed(os.path.join(out_dir, "EmbeddedClasses.h"), classes_header().encode("ascii"))
    write_if_changed(os.path.join(out_dir, "EmbeddedClasses.cpp"), classes_source().encode("ascii"))


if __name__ == "__main__":
    main()
