# The asset manifest's entries for the framework's identifiers: each names the compiled class that
# builds the asset from the executable's own resources, so no file is read for them. The game's
# asset script puts these first in manifest/default.json.


def _class_name(path):
    """The compiled class of an asset path: "__ASSET__", then the path in lower case with every
    character other than a letter, digit or underscore made an underscore."""
    return "__ASSET__" + "".join(c if c.isalnum() or c == "_" else "_" for c in path.lower())


def _entry(path, kind):
    return {"id": path, "type": kind, "className": _class_name(path), "preload": True}


ENTRIES = [
    _entry("finch/fonts/cellpix8.ttf", "FONT"),
    _entry("finch/fonts/debugsans.ttf", "FONT"),
    _entry("finch/images/logo/default.png", "IMAGE"),
    _entry("finch/images/ui/button.png", "IMAGE"),
    _entry("finch/images/transitions/circle.png", "IMAGE"),
    _entry("finch/images/transitions/diagonal_gradient.png", "IMAGE"),
    _entry("finch/images/transitions/diamond.png", "IMAGE"),
    _entry("finch/images/transitions/square.png", "IMAGE"),
    _entry("finch/sounds/beep.ogg", "SOUND"),
    _entry("finch/sounds/finch.ogg", "SOUND"),
]
