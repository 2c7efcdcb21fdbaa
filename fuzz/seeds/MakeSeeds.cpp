// Writes the seed corpus of every fuzz program from data made here: generated pictures, tones,
// compressed texts, a tiny outline font, archives and save texts. Nothing is taken from outside.
//   fuzz_seeds <folder>   makes <folder>/<program>/<seed> for each program
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>
#include <lzma.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "TinyPng.h"
#include "ZipBuilder.h"
#include "runtime/Value.h"
#include "wren/utils/Serializer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path root;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

void seed(const std::string& program, const std::string& name, const Bytes& content) {
    const fs::path dir = root / program;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}
void seed(const std::string& program, const std::string& name, std::string_view text) { seed(program, name, bytesOf(text)); }

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A small gradient PNG of the given colour type and depth, written by libpng.
Bytes pngPicture(int width, int height, int colorType, int depth, bool interlaced) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, palette, 4);
        png_byte alpha[2] = {0, 128};
        png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    Bytes row(rowBytes);
    const int pixelsPerByte = depth < 8 ? 8 / depth : 1;
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(((i * pixelsPerByte + y) * 37) & (colorType == PNG_COLOR_TYPE_PALETTE && depth == 8 ? 3 : 0xFF));
        if (interlaced) continue;
        png_write_row(png, row.data());
    }
    if (interlaced) {
        std::vector<Bytes> rows(height, row);
        std::vector<png_bytep> pointers;
        for (auto& r : rows) pointers.push_back(r.data());
        png_write_image(png, pointers.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes jpegPicture(int width, int height, int components, bool progressive, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row(static_cast<size_t>(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 9 + cinfo.next_scanline * 5);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return out;
}

Bytes deflateText(std::string_view text, int windowBits) {
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    Bytes out(deflateBound(&zs, text.size()) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END) zs.total_out = 0;
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

Bytes lzmaText(std::string_view text, bool xz) {
    lzma_stream ls = LZMA_STREAM_INIT;
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 1);
    options.dict_size = 1u << 16;
    if ((xz ? lzma_easy_encoder(&ls, 1, LZMA_CHECK_CRC32) : lzma_alone_encoder(&ls, &options)) != LZMA_OK) return {};
    Bytes out(text.size() + 1024);
    ls.next_in = reinterpret_cast<const uint8_t*>(text.data());
    ls.avail_in = text.size();
    ls.next_out = out.data();
    ls.avail_out = out.size();
    if (lzma_code(&ls, LZMA_FINISH) != LZMA_STREAM_END) ls.total_out = 0;
    out.resize(ls.total_out);
    lzma_end(&ls);
    return out;
}

void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// A TrueType font of two glyphs (an empty .notdef and a square mapped from 'A'..'Z'), with the
// tables FreeType and HarfBuzz need to open, size, load and shape it.
Bytes tinyTrueType() {
    std::vector<std::pair<std::string, Bytes>> tables;
    Bytes head;
    put32(head, 0x00010000);  // version
    put32(head, 0x00010000);  // font revision
    put32(head, 0);           // checksum adjustment
    put32(head, 0x5F0F3CF5);  // magic
    put16(head, 0x000B);      // flags
    put16(head, 1000);        // units per em
    for (int i = 0; i < 4; ++i) put32(head, 0);  // created, modified
    put16(head, 0), put16(head, 0), put16(head, 600), put16(head, 700);  // bounding box
    put16(head, 0), put16(head, 8), put16(head, 2);  // style, smallest size, direction hint
    put16(head, 0), put16(head, 0);                  // short loca offsets, glyph data format
    tables.emplace_back("head", head);
    Bytes hhea;
    put32(hhea, 0x00010000);
    put16(hhea, 800), put16(hhea, 0xFF38), put16(hhea, 90);  // ascender, descender (-200), line gap
    put16(hhea, 600), put16(hhea, 0), put16(hhea, 0), put16(hhea, 600);
    put16(hhea, 1), put16(hhea, 0), put16(hhea, 0);
    for (int i = 0; i < 4; ++i) put16(hhea, 0);
    put16(hhea, 0), put16(hhea, 2);  // metric data format, number of h metrics
    tables.emplace_back("hhea", hhea);
    Bytes maxp;
    put32(maxp, 0x00010000);
    put16(maxp, 2), put16(maxp, 4), put16(maxp, 1), put16(maxp, 0), put16(maxp, 0), put16(maxp, 1);
    for (int i = 0; i < 8; ++i) put16(maxp, i == 0 ? 2 : 0);
    tables.emplace_back("maxp", maxp);
    Bytes hmtx;
    put16(hmtx, 500), put16(hmtx, 0), put16(hmtx, 600), put16(hmtx, 0);
    tables.emplace_back("hmtx", hmtx);
    Bytes glyf;  // glyph 1: one contour, a square
    put16(glyf, 1), put16(glyf, 0), put16(glyf, 0), put16(glyf, 600), put16(glyf, 700);
    put16(glyf, 3), put16(glyf, 0);  // end point, no instructions
    for (int i = 0; i < 4; ++i) glyf.push_back(0x01);  // on-curve, 16-bit coordinates
    for (int x : {0, 600, 0, -600}) put16(glyf, static_cast<uint32_t>(x) & 0xFFFF);
    for (int y : {0, 0, 700, 0}) put16(glyf, static_cast<uint32_t>(y) & 0xFFFF);
    tables.emplace_back("glyf", glyf);
    Bytes loca;
    put16(loca, 0), put16(loca, 0), put16(loca, static_cast<uint32_t>(glyf.size() / 2));
    tables.emplace_back("loca", loca);
    Bytes cmap;  // format 4: 'A'..'Z' -> glyph 1
    put16(cmap, 0), put16(cmap, 1), put16(cmap, 3), put16(cmap, 1), put32(cmap, 12);
    put16(cmap, 4), put16(cmap, 32), put16(cmap, 0), put16(cmap, 4), put16(cmap, 4), put16(cmap, 1), put16(cmap, 0);
    put16(cmap, 'Z'), put16(cmap, 0xFFFF), put16(cmap, 0), put16(cmap, 'A'), put16(cmap, 0xFFFF);
    put16(cmap, static_cast<uint32_t>(1 - 'A') & 0xFFFF), put16(cmap, 1), put16(cmap, 0), put16(cmap, 0);
    tables.emplace_back("cmap", cmap);
    Bytes post;
    put32(post, 0x00030000);
    for (int i = 0; i < 7; ++i) put32(post, 0);
    tables.emplace_back("post", post);
    std::sort(tables.begin(), tables.end());

    Bytes font;
    put32(font, 0x00010000);
    put16(font, static_cast<uint32_t>(tables.size())), put16(font, 128), put16(font, 3), put16(font, 0);
    uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
    Bytes body;
    for (auto& [tag, data] : tables) {
        while (data.size() % 4) data.push_back(0);
        uint32_t sum = 0;
        for (size_t i = 0; i < data.size(); i += 4) sum += (uint32_t{data[i]} << 24) | (data[i + 1] << 16) | (data[i + 2] << 8) | data[i + 3];
        font.insert(font.end(), tag.begin(), tag.end());
        put32(font, sum), put32(font, offset + static_cast<uint32_t>(body.size())), put32(font, static_cast<uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
    }
    font.insert(font.end(), body.begin(), body.end());
    return font;
}

const char* const kBdfFont =
    "STARTFONT 2.1\nFONT -quobbler-seed-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 3\nFONT_ASCENT 7\nFONT_DESCENT 1\nFAMILY_NAME \"Seed\"\nENDPROPERTIES\n"
    "CHARS 2\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n18\n24\n42\n7E\n42\n42\n42\n00\nENDCHAR\n"
    "STARTCHAR B\nENCODING 66\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n7C\n42\n7C\n42\n42\n7C\n00\n00\nENDCHAR\nENDFONT\n";

std::string sampleText() {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "line " + std::to_string(i * 7 % 13) + " of the seed text\n";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];

    const char* const jsonTexts[] = {
        R"({"a": [1, -0, 2.5, -1e-7, 1e308, 2147483648, -2147483649], "b": {"c": null, "d": true}})",
        R"(["\u00e9\ud83d\ude00", "\n\t\"\\", {}, [], [[[]]], false])",
        R"({"name": "map", "layers": [{"id": 1, "tiles": [0, 1, 2, 3]}], "scale": 0.5})",
        "-0", "  3 ", "\"text\"", "{\"a\":1,\"a\":2}",
    };
    for (size_t i = 0; i < std::size(jsonTexts); ++i) seed("json", "text" + std::to_string(i), jsonTexts[i]);

    // Pattern, then "\\ " ending it, then the subject; the last byte picks the options.
    const char* const regexSeeds[] = {
        "(\\\\w+)\\\\s*=\\\\s*(\\\\d+)\\ width = 640, height=480 \x01",
        "^a|b$\\ ab\nba\nb\x08",
        "(?i)caf\xc3\xa9\\ CAF\xc3\x89 cafe caf\xc3\xa9\x04",
        "\\\\s+\\    spaces   between  words \x01",
        "(a|b)*?c\\ abababababc abc\x00",
        "[\\\\x{1F600}-\\\\x{1F64F}]\\ smile \xf0\x9f\x98\x80 now\x09",
        "x*\\ axbxxc\x01",
    };
    for (size_t i = 0; i < std::size(regexSeeds); ++i) seed("regex", "pattern" + std::to_string(i), std::string_view(regexSeeds[i], std::strlen(regexSeeds[i]) + 1));

    seed("utf", "ascii", "plain text");
    seed("utf", "mixed", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xed\xa0\x80 \xc0\xaf \xf4\x90\x80\x80 \xe2\x82");
    seed("utf", "utf16", std::string_view("h\0i\0=\xd8\x3d\xde\x00\xdc\x00", 12));

    seed("png", "tiny", testsupport::TinyPng::make(2, 2, {0xFF0000FF, 0x00FF0080, 0x0000FF00, 0xFFFFFFFF}));
    struct PngKind { int colorType, depth; bool interlaced; };
    const PngKind pngKinds[] = {{PNG_COLOR_TYPE_GRAY, 1, false}, {PNG_COLOR_TYPE_GRAY, 16, true}, {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
                                {PNG_COLOR_TYPE_RGB, 8, true},   {PNG_COLOR_TYPE_RGB_ALPHA, 16, false}, {PNG_COLOR_TYPE_PALETTE, 2, false},
                                {PNG_COLOR_TYPE_PALETTE, 8, true}};
    for (const auto& k : pngKinds)
        seed("png", "type" + std::to_string(k.colorType) + "_depth" + std::to_string(k.depth) + (k.interlaced ? "_interlaced" : ""),
             pngPicture(9, 7, k.colorType, k.depth, k.interlaced));

    seed("jpeg", "baseline", jpegPicture(16, 16, 3, false, 75));
    seed("jpeg", "progressive", jpegPicture(24, 8, 3, true, 90));
    seed("jpeg", "grey", jpegPicture(8, 8, 1, false, 50));
    seed("jpeg", "odd_size", jpegPicture(5, 3, 3, false, 100));

    seed("wave", "mono8", testsupport::makeWave(1, 8, 8000, 40));
    seed("wave", "stereo16", testsupport::makeWave(2, 16, 11025, 30));
    seed("wave", "float", testsupport::makeWave(1, 16, 8000, 10, 3));

    const Bytes mono = testsupport::makeVorbis(1, 8000, 1200);
    const Bytes stereo = testsupport::makeVorbis(2, 11025, 900);
    seed("vorbis_file", "mono", mono);
    seed("vorbis_file", "stereo", stereo);
    seed("vorbis_file", "wave", testsupport::makeWave(1, 16, 8000, 20));
    // Eight steps first; the seek time is taken from the last bytes.
    for (const auto& [name, ogg] : {std::pair{"mono", mono}, std::pair{"stereo", stereo}}) {
        Bytes input{0, 1, 5, 2, 3, 0, 9, 4};
        input.insert(input.end(), ogg.begin(), ogg.end());
        input.insert(input.end(), {0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0});
        seed("vorbis_stream", name, input);
    }

    const std::string text = sampleText();
    const std::pair<const char*, Bytes> compressed[] = {
        {"zlib", deflateText(text, MAX_WBITS)},     {"gzip", deflateText(text, MAX_WBITS + 16)},
        {"deflate", deflateText(text, -MAX_WBITS)}, {"lzma", lzmaText(text, false)},
        {"xz", lzmaText(text, true)},
    };
    const uint8_t selector[] = {0, 1, 2, 3, 3};
    for (size_t i = 0; i < std::size(compressed); ++i) {
        Bytes input{selector[i]};
        input.insert(input.end(), compressed[i].second.begin(), compressed[i].second.end());
        seed("decompress", compressed[i].first, input);
    }

    seed("font", "truetype", tinyTrueType());
    seed("font", "bdf", kBdfFont);

    seed("arguments", "verbose", std::string_view("-v\0--window-width=640\0--window-height=480\0name='value'", 54));
    seed("arguments", "quoted", std::string_view("-verbose\0--window-fullscreen=\"true\"\0a=b=c\0=x", 44));

    seed("manifest", "json", R"({"name": "default", "libraryType": null, "version": 2, "libraryArgs": ["a"], "rootPath": "lib",
        "assets": [{"id": "img", "path": "img.png", "type": "IMAGE", "size": 120, "preload": true}, {"path": "s.ogg", "type": "SOUND"}]})");
    seed("manifest", "serialized", R"({"version": 1, "assets": "aoy2:idy1:ay4:sizei7goy4:pathy5:b.pnggh"})");

    seed("bundle", "stored", testsupport::ZipBuilder().stored("manifest.json", R"({"assets": []})").stored("a.txt", text).build());
    seed("bundle", "deflated", testsupport::ZipBuilder().deflated("a.txt", text).deflated("b.txt", "bee", true).build());

    using runtime::Value;
    Value record = Value::object();
    record.setField("name", Value("player"));
    record.setField("score", Value(1250));
    record.setField("ratio", Value(-0.25));
    record.setField("flags", Value::array());
    seed("unserializer", "record", wren::utils::Serializer::run(record));
    seed("unserializer", "scalars", wren::utils::Serializer::run(Value("text with \xc3\xa9")) + wren::utils::Serializer::run(Value(2.5)));
    seed("unserializer", "handwritten", "aoy2:idy1:ay4:sizei7goy4:pathy5:b.pngghnuu5tfi-3d1.5e10zR0");

    seed("save_roundtrip", "record", wren::utils::Serializer::run(record));
    seed("save_roundtrip", "kinds", "aoy4:namey3:redy5:leveli3y4:tagsay1:xR4hgi1u3d0.1d1e+21kmpty0:s6:AQIDBAvkvmvpv1500000000000h");
    seed("save_roundtrip", "maps", "by1:ati2hq:3y1:a:-2nhMogi1d2.5zhli1y1:xh");
    seed("save_roundtrip", "references", "aaoy1:ad0.333333333333333ghr1r2v2020-01-02 03:04:05h");
    seed("save_roundtrip", "enum", "wy8:Nope.Noy1:a:0");

    seed("url_variables", "form", "a=1;b=hello+world&c=%41%42&d");
    seed("url_variables", "edges", "=x&y=&p=%4&%C3%A9=%E2%82%AC&&a=1&a=2;");

    // The last byte picks the kind: 0 a manifest text, 1 a bundle.
    const std::string library = R"({"name": "lib", "version": 2, "rootPath": "sub", "libraryArgs": [],
        "assets": [{"id": "t", "path": "t.txt", "type": "TEXT", "size": 3, "preload": true},
                   {"id": "b", "path": "b.bin", "type": "BINARY"}, {"id": "i", "path": "i.png", "type": "IMAGE"},
                   {"id": "f", "path": "f.ttf", "type": "FONT"}, {"id": "s", "path": "s.wav", "type": "SOUND"}, {"path": "raw"}]})";
    Bytes manifestInput = bytesOf(library);
    manifestInput.push_back(0);
    seed("asset_library", "manifest", manifestInput);
    Bytes bundleInput = testsupport::ZipBuilder()
                            .stored("library.json", library)
                            .stored("t.txt", "tea")
                            .deflated("b.bin", text)
                            .add({"i.png", testsupport::TinyPng::make(1, 1, {0xFF0000FF})})
                            .add({"s.wav", testsupport::makeWave(1, 8, 8000, 8)})
                            .build();
    bundleInput.push_back(1);
    seed("asset_library", "bundle", bundleInput);
    Bytes plainBundle = testsupport::ZipBuilder().stored("a.txt", "a").stored("dir/b.txt", "b").build();
    plainBundle.push_back(1);
    seed("asset_library", "bundle_without_library", plainBundle);

    // Style text, "\\ " ending it, the HTML, then two bytes of width and one of flags.
    const std::pair<const char*, std::string> htmlSeeds[] = {
        {"paragraphs", "12px\\ <p>small</p><p><font size='+8'>big one</font></p><p align='center'>c</p>"},
        {"list", "#ff0000\\ <li>a</li><li><b>b</b> <i>i</i> <u>u</u></li>a<br>b<BR/>c &amp;lt; &#60;&#x41;&nbsp;"},
        {"styles", "999999999999999999999\\ <p class='c'>styled <a href='x?a=1&amp;b=2'>link</a></p><span class='c'>s</span>"},
        {"textformat", "3\\ <textformat leftmargin='5' indent='-3' blockindent='2' leading='4' tabstops='10 20  30'>"
                       "<p align='justify'>justified words in a narrow field that wraps</p></textformat>x</b>y<unclosed"},
    };
    for (const auto& [name, html] : htmlSeeds) {
        Bytes input = bytesOf(html);
        input.insert(input.end(), {0x00, 0x78, 0x07});
        seed("html_text", name, input);
    }

    // Pseudo-random grids and settings: the programs read their settings from the end.
    uint32_t state = 12345;
    const auto next = [&] { return static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 16); };
    for (int i = 0; i < 4; ++i) {
        Bytes grid(200 + 40 * i);
        for (auto& b : grid) b = next();
        seed("marching_squares", "grid" + std::to_string(i), grid);
    }
    // Rings read from the end: three flags (Delaunay, clockwise, a grid ring; the second seed is a
    // grid ring), then three bytes a point (an angle step, a distance) or two (grid x and y).
    for (int i = 0; i < 3; ++i) {
        Bytes ring(60 + 60 * i);
        for (auto& b : ring) b = static_cast<uint8_t>(i == 0 ? 0x60 : next());
        ring.insert(ring.end(), {static_cast<uint8_t>(i), 1, static_cast<uint8_t>(i & 1)});
        seed("geom_poly", "ring" + std::to_string(i), ring);
    }
    return 0;
}
