# PNG writing with the standard library only, for the embedded resources and the game's own
# files alike. The embedded images go out with filter "none" or "sub" per row, whichever packs
# smaller, and zlib at its highest level; either way the same pixels always give the same bytes.
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filtered(raw_rows, bpp):
    out = bytearray()
    for row in raw_rows:
        sub = bytearray(len(row))
        for i, v in enumerate(row):
            sub[i] = (v - (row[i - bpp] if i >= bpp else 0)) & 0xFF
        # Rows of runs compress better unfiltered; gradients better as differences.
        if len(zlib.compress(bytes(sub), 9)) < len(zlib.compress(bytes(row), 9)):
            out += b"\x01" + sub
        else:
            out += b"\x00" + bytes(row)
    return bytes(out)


def encode(width, height, bit_depth, colour_type, filtered_rows, level, extra=b""):
    """A whole PNG file around rows that already carry their filter bytes, deflated at `level`."""
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    data = zlib.compress(filtered_rows, level)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + extra + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")


def _png(width, height, bit_depth, colour_type, raw_rows, bpp, extra=b""):
    return encode(width, height, bit_depth, colour_type, _filtered(raw_rows, bpp), 9, extra)


def rgba(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    rows = [bytes(c for px in row for c in px) for row in pixels]
    return _png(width, height, 8, 6, rows, 4)


def grey_alpha(width, height, pixels):
    """pixels: rows of (grey, alpha) tuples."""
    rows = [bytes(c for px in row for c in px) for row in pixels]
    return _png(width, height, 8, 4, rows, 2)


def palette(width, height, indices, colours, alphas=None, bit_depth=8):
    """indices: rows of palette indices; colours: (r, g, b) entries; alphas: per-entry opacity
    (a transparency chunk is written when given)."""
    per_byte = 8 // bit_depth
    rows = []
    for row in indices:
        packed = bytearray()
        for start in range(0, width, per_byte):
            byte = 0
            for k in range(per_byte):
                v = row[start + k] if start + k < width else 0
                byte |= v << (8 - bit_depth * (k + 1))
            packed.append(byte)
        rows.append(bytes(packed))
    extra = _chunk(b"PLTE", bytes(c for rgb in colours for c in rgb))
    if alphas is not None:
        extra += _chunk(b"tRNS", bytes(alphas))
    return _png(width, height, bit_depth, 3, rows, 1, extra)
