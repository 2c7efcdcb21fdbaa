// The game's own assets as the build lays them out beside the executable: every manifest entry
// loads through the asset system, pictures and sounds have the sizes and forms the game relies
// on, the menu labels fit their buttons, every map of the table is playable, and the generator
// makes the same bytes every time. A contact sheet of every picture is written to the build folder.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../wren/utils/AssetFixture.h"
#include "ManifestResources.h"
#include "TinyPng.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "source/Constants.h"
#include "source/Main.h"
#include "wren/graphics/Image.h"
#include "wren/media/AudioBuffer.h"
#include "wren/text/Font.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Assets.h"

using runtime::Ref;
using runtime::Value;
using wren::utils::AssetLibrary;
using wren::utils::Assets;

namespace {
namespace game_assets_test {

const std::string kBin = QUOBBLER_GAME_BIN;
constexpr int kW = Main::WIDTH;
constexpr int kH = Main::HEIGHT;
const std::vector<std::string>& kMaps = Constants::maps;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded picture seen as straight RGBA bytes.
struct Pixels {
    Ref<wren::graphics::Image> image;
    int w = 0;
    int h = 0;
    const uint8_t* data = nullptr;

    explicit Pixels(Ref<wren::graphics::Image> decoded) : image(std::move(decoded)) {
        if (!image || !image->buffer || !image->buffer->data) return;
        w = image->buffer->width;
        h = image->buffer->height;
        data = image->buffer->data->bytes();
    }
    const uint8_t* at(int x, int y) const { return data + (static_cast<size_t>(y) * w + x) * 4; }
    bool white(int x, int y) const { return at(x, y)[0] == 255; }
    uint32_t rgba(int x, int y) const {
        const uint8_t* p = at(x, y);
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
};

int number(const Value& record, const char* key) { return record.asAnonymous()->get(key).toInt32(); }

// The script's map table, whose names the program compiled in: one record a map, in play order.
std::vector<Value> mapTable() {
    const auto path = std::filesystem::path(QUOBBLER_GAME_ASSET_SCRIPT).parent_path() / "maps.json";
    return runtime::json::parse(readFile(path)).asArray()->items;
}

class GameAssets : public testing::Test {
protected:
    // The default library is read from the built manifest and preloaded once for the suite, with the
    // asset root start-up gives the program: the menu font's class reads its file under it.
    static void SetUpTestSuite() {
        wren::_internal::backend::native::NativeCFFI::__init();
        savedPaths_ = Assets::libraryPaths;
        savedLibraries_ = Assets::libraries;
        savedCache_ = Assets::cache;
        savedRoot_ = ManifestResources::rootPath;
        ManifestResources::rootPath = kBin + "/";
        Assets::libraryPaths.clear();
        Assets::libraries.clear();
        Assets::cache = runtime::make<wren::utils::AssetCache>();
        Assets::libraryPaths["default"] = kBin + "/manifest/default.json";
        const auto future = Assets::loadLibrary(std::string("default"));
        ASSERT_TRUE(asset_fixture::settle(future));
        if (future->isError) loadError_ = future->error.toString();
        library_ = Assets::getLibrary(std::string("default"));
        manifest_ = runtime::json::parse(readFile(kBin + "/manifest/default.json"));
    }
    static void TearDownTestSuite() {
        library_ = nullptr;
        manifest_ = Value();
        Assets::libraryPaths = savedPaths_;
        ManifestResources::rootPath = savedRoot_;
        Assets::libraries = savedLibraries_;
        Assets::cache = savedCache_;
    }
    void SetUp() override {
        ASSERT_TRUE(loadError_.empty()) << loadError_;
        ASSERT_NE(library_, nullptr);
    }

    static const std::vector<Value>& entries() { return manifest_.asAnonymous()->get("assets").asArray()->items; }
    static Pixels picture(const std::string& id) { return Pixels(library_->getImage(id)); }
    static Value mapDescription(const std::string& name) {
        return runtime::json::parse(*library_->getText("assets/data/map/" + name + ".json"));
    }

    static inline Ref<AssetLibrary> library_;
    static inline Value manifest_;
    static inline std::string loadError_;
    static inline std::map<std::string, std::string> savedPaths_;
    static inline std::map<std::string, Ref<AssetLibrary>> savedLibraries_;
    static inline Ref<wren::utils::AssetCache> savedCache_;
    static inline std::optional<std::string> savedRoot_;
};

TEST_F(GameAssets, EveryManifestEntryLoadsFromTheBuiltLayout) {
    const auto* root = manifest_.asAnonymous();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->has("version")) << "the asset list is a plain array";
    EXPECT_EQ(root->get("rootPath").toString(), "../");
    std::set<std::string> ids;
    int ours = 0;
    for (const Value& entry : entries()) {
        const auto* e = entry.asAnonymous();
        const std::string id = e->get("id").toString();
        SCOPED_TRACE(id);
        EXPECT_TRUE(ids.insert(id).second) << "listed twice";
        const std::string type = e->get("type").toString();
        // A map's files are read when it is picked; everything else is loaded at the start.
        const bool mapFile = id.starts_with("assets/data/map/") || id.starts_with("assets/images/map/");
        EXPECT_EQ(e->get("preload").toBool(), !mapFile);
        const bool embedded = e->has("className");
        const bool registered = embedded && runtime::ClassInfo::forName(e->get("className").toString()) != nullptr;
        if (!id.starts_with("assets/")) {
            // A framework entry: a file loads here; one served by an embedded class loads wherever
            // that class is in the program, and this test program has the layers but not the glue.
            if (!embedded || registered) {
                EXPECT_NE(library_->getAsset(id, type), Value()) << type;
            }
            continue;
        }
        ++ours;
        EXPECT_EQ(e->get("path").toString(), id);
        EXPECT_EQ(e->get("size").toInt32(), static_cast<int32_t>(std::filesystem::file_size(kBin + "/" + id)));
        if (type == "IMAGE") {
            EXPECT_TRUE(id.ends_with(".png"));
            EXPECT_GT(Pixels(library_->getImage(id)).w, 0);
        } else if (type == "SOUND") {
            EXPECT_TRUE(id.ends_with(".wav"));
            EXPECT_NE(library_->getAudioBuffer(id), nullptr);
        } else if (type == "TEXT") {
            EXPECT_TRUE(id.ends_with(".json"));
            EXPECT_TRUE(mapDescription(id.substr(16, id.size() - 21)).asAnonymous()->has("spawn"));
        } else if (type == "FONT") {
            EXPECT_EQ(id, "assets/fonts/Monkirta Pursuit NC.ttf");
            EXPECT_EQ(e->get("className").toString(), "__ASSET__assets_fonts_monkirta_pursuit_nc_ttf");
            // The named class reads this same file under the asset root; the file itself must load
            // as a face through the library's path as well.
            if (registered) {
                const Ref<wren::text::Font> preloaded = library_->getFont(id);
                ASSERT_NE(preloaded, nullptr);
                EXPECT_FALSE(preloaded->src.isNull()) << "the class found its file";
            }
            Ref<wren::text::Font> font = wren::text::Font::fromFile(library_->getPath(id));
            ASSERT_NE(font, nullptr);
            EXPECT_GE(font->numGlyphs, 95);
        } else {
            ADD_FAILURE() << "unexpected type " << type;
        }
    }
    // Four files and a map button for each map, eleven other pictures, thirteen sounds, the font.
    EXPECT_EQ(ours, static_cast<int>(5 * kMaps.size()) + 11 + 13 + 1);
}

TEST_F(GameAssets, PicturesHaveTheSizesAndStripsTheGameCutsThemInto) {
    struct Size {
        const char* id;
        int w, h;
    };
    const Size sizes[] = {
        {"assets/images/aimer.png", 88, 88},
        {"assets/images/dust.png", 32, 32},
        {"assets/images/bullet.png", 28, 16},
        {"assets/images/shockwave.png", 512, 512},
        {"assets/images/power_empty.png", 100, 44},
        {"assets/images/power_full.png", 100, 44},
        {"assets/images/actor/act_shaft.png", 40, 60},
        {"assets/images/actor/act_ball_left.png", 24, 24},
        {"assets/images/actor/act_ball_right.png", 24, 24},
        {"assets/images/menu/menu-bg.png", 1920, kH},
        {"assets/images/menu/button.png", 720, 75},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.id);
        const Pixels p = picture(s.id);
        EXPECT_EQ(p.w, s.w);
        EXPECT_EQ(p.h, s.h);
    }
    for (const std::string& map : kMaps) {
        SCOPED_TRACE(map);
        const Pixels p = picture("assets/images/menu/btn_map_" + map + ".png");
        EXPECT_EQ(p.w, 1000);
        EXPECT_EQ(p.h, 140);
    }

    // The crosshair is centred on (44, 44), which the half-size cursor drawn 22 pixels up and left
    // of the pointer puts on the pointer: mirrored about that point it is the same picture.
    const Pixels aimer = picture("assets/images/aimer.png");
    int asymmetric = 0;
    for (int y = 0; y < 88; ++y) {
        for (int x = 0; x < 88; ++x) asymmetric += std::abs(aimer.at(x, y)[3] - aimer.at(87 - x, 87 - y)[3]) > 8;
    }
    EXPECT_EQ(asymmetric, 0);
    EXPECT_GT(aimer.at(43, 43)[3], 200);

    // The bullet points along +x: its nose (right third) is narrower than its body.
    const Pixels bullet = picture("assets/images/bullet.png");
    auto columnHeight = [&](int x) {
        int n = 0;
        for (int y = 0; y < 16; ++y) n += bullet.at(x, y)[3] > 128;
        return n;
    };
    EXPECT_LT(columnHeight(25), columnHeight(14));

    // The shockwave's ring lies on radius 256 about the centre and fades inwards.
    const Pixels ring = picture("assets/images/shockwave.png");
    EXPECT_GT(ring.at(256 + 250, 256)[3], 128);
    EXPECT_GT(ring.at(256, 256 - 250)[3], 128);
    EXPECT_EQ(ring.at(256, 256)[3], 0);
    EXPECT_EQ(ring.at(2, 2)[3], 0);

    // The meter's bar lies across row 22; its corners are empty. Full and empty differ along it.
    const Pixels empty = picture("assets/images/power_empty.png");
    const Pixels full = picture("assets/images/power_full.png");
    for (int x = 4; x < 96; x += 8) {
        EXPECT_GT(full.at(x, 22)[3], 200) << x;
        EXPECT_GT(empty.at(x, 22)[3], 100) << x;
        EXPECT_NE(full.rgba(x, 22), empty.rgba(x, 22)) << x;
    }
    EXPECT_EQ(full.at(50, 0)[3], 0);
    EXPECT_EQ(full.at(50, 43)[3], 0);

    // The shaft is drawn over the body's box (x 10..30, y 2..59) and leaves the corners clear.
    const Pixels shaft = picture("assets/images/actor/act_shaft.png");
    for (int y = 4; y < 58; y += 6) EXPECT_EQ(shaft.at(20, y)[3], 255) << y;
    EXPECT_EQ(shaft.at(1, 1)[3], 0);
    EXPECT_EQ(shaft.at(38, 58)[3], 0);

    // Every frame of the strips has something in it, and the frames differ by status.
    auto frame = [](const Pixels& p, int fw, int i) {
        std::vector<uint32_t> out;
        for (int y = 0; y < p.h; ++y) {
            for (int x = 0; x < fw; ++x) out.push_back(p.rgba(i * fw + x, y));
        }
        return out;
    };
    for (const char* id : {"assets/images/menu/button.png", "assets/images/menu/btn_map_a.png"}) {
        SCOPED_TRACE(id);
        const Pixels strip = picture(id);
        const int fw = strip.w / 4;
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) EXPECT_NE(frame(strip, fw, i), frame(strip, fw, j)) << i << " " << j;
        }
    }
}

// Reads a decoded sound's 16-bit samples.
std::vector<int16_t> samplesOf(const wren::media::AudioBuffer& buffer) {
    std::vector<int16_t> out(static_cast<size_t>(buffer.data->byteLength / 2));
    std::memcpy(out.data(), buffer.data->bytes(), out.size() * 2);
    return out;
}

TEST_F(GameAssets, SoundsDecodeAsMonoSixteenBitAtTheCdRate) {
    struct Sound {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Sound sounds[] = {
        {"explosion", 0.6, 3.0}, {"slap", 0.05, 0.5},  {"step_1", 0.06, 0.12}, {"step_2", 0.06, 0.12},
        {"step_3", 0.06, 0.12},  {"step_4", 0.06, 0.12}, {"step_5", 0.06, 0.12}, {"step_6", 0.06, 0.12},
        {"jump", 0.1, 0.6},      {"launch", 0.2, 1.0},  {"charge", 1.2, 3.0},  {"ui_click", 0.005, 0.030},
        {"ui_select", 0.05, 0.4},
    };
    std::set<std::vector<int16_t>> steps;
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.name);
        const auto buffer = library_->getAudioBuffer(std::string("assets/sounds/") + s.name + ".wav");
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->channels, 1);
        EXPECT_EQ(buffer->bitsPerSample, 16);
        EXPECT_EQ(buffer->sampleRate, 44100);
        const std::vector<int16_t> samples = samplesOf(*buffer);
        const double seconds = static_cast<double>(samples.size()) / 44100.0;
        EXPECT_GE(seconds, s.minSeconds);
        EXPECT_LE(seconds, s.maxSeconds);
        int peak = 0;
        for (int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 32767 / 3) << "audible";
        if (std::string(s.name).starts_with("step_")) steps.insert(samples);
    }
    EXPECT_EQ(steps.size(), 6u) << "the six steps all differ";
}

TEST_F(GameAssets, ChargeRisesInPitchPastFullPower) {
    const std::vector<int16_t> samples = samplesOf(*library_->getAudioBuffer("assets/sounds/charge.wav"));
    ASSERT_GE(samples.size(), size_t(1.2 * 44100));
    // Zero crossings per tenth of a second climb from window to window up to full power at 1 s,
    // and on past it.
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (samples[i - 1] < 0) != (samples[i] < 0);
        return n;
    };
    const size_t window = 4410;
    int previous = -1;
    for (size_t start = 0; start + window <= size_t(1.2 * 44100); start += window) {
        const int n = crossings(start, start + window);
        SCOPED_TRACE(start);
        EXPECT_GT(n, previous);
        previous = n;
    }
}

TEST_F(GameAssets, MenuLabelsFitTheirButtonsInTheTextEngine) {
    const std::string font = library_->getPath("assets/fonts/Monkirta Pursuit NC.ttf").value_or("");
    auto width = [&](const std::u16string& text, int size) {
        auto field = runtime::make<heron::text::TextField>();
        field->set_defaultTextFormat(runtime::make<heron::text::TextFormat>(font, size));
        field->set_wordWrap(false);
        field->set_text(text);
        return field->get_textWidth();
    };
    // A button is 180 wide and its label field keeps 2 px on each side.
    for (const char16_t* label : {u"Play", u"Back", u"Retry", u"Quit", u"Next"}) {
        const double w = width(label, 48);
        SCOPED_TRACE(std::string(label, label + std::char_traits<char16_t>::length(label)));
        EXPECT_GT(w, 60) << "measured in the menu font";
        EXPECT_LE(w, 176);
    }
    EXPECT_LE(width(u"Stage Complete", 80), kW);
    EXPECT_GT(width(u"Stage Complete", 80), 400);
}

TEST_F(GameAssets, MapsArePlayable) {
    // The actors that each ground builder of the script places; any other ground places the
    // player and at least one opponent.
    const std::map<std::string, size_t> spawnsOfGround = {{"hills", 2}, {"cave", 3}, {"islands", 4}, {"fortress", 4}};
    const std::vector<Value> table = mapTable();
    ASSERT_EQ(table.size(), kMaps.size());
    std::vector<std::vector<bool>> masks;
    for (size_t index = 0; index < kMaps.size(); ++index) {
        const std::string& name = kMaps[index];
        SCOPED_TRACE("map " + name);
        EXPECT_EQ(table[index].asAnonymous()->get("name").toString(), name);
        const std::string base = "assets/images/map/" + name + "/";
        const Pixels mask = picture(base + "mask.png");
        const Pixels full = picture(base + "full.png");
        const Pixels empty = picture(base + "empty.png");
        for (const Pixels* p : {&mask, &full, &empty}) {
            ASSERT_EQ(p->w, kW);
            ASSERT_EQ(p->h, kH);
        }
        // Only opaque black and opaque white in the mask; the full picture differs from the
        // empty one exactly on the ground (the outermost pixels aside).
        std::vector<bool> ground(size_t(kW) * kH);
        int otherColours = 0, mismatches = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const uint32_t m = mask.rgba(x, y);
                otherColours += m != 0xFFFFFFFFu && m != 0x000000FFu;
                const bool solid = m == 0xFFFFFFFFu;
                ground[size_t(y) * kW + x] = solid;
                if (x > 0 && y > 0 && x < kW - 1 && y < kH - 1) mismatches += (full.rgba(x, y) != empty.rgba(x, y)) != solid;
            }
        }
        EXPECT_EQ(otherColours, 0);
        EXPECT_EQ(mismatches, 0);
        auto solid = [&](int x, int y) { return x >= 0 && y >= 0 && x < kW && y < kH && ground[size_t(y) * kW + x]; };
        auto surface = [&](int x, int from) {
            for (int y = std::max(0, from); y < kH; ++y) {
                if (solid(x, y)) return y;
            }
            return kH;
        };

        const Value description = mapDescription(name);
        const auto& spawns = description.asAnonymous()->get("spawn").asArray()->items;
        const auto* layout = description.asAnonymous()->get("layout").asAnonymous();
        ASSERT_NE(layout, nullptr);
        const auto known = spawnsOfGround.find(table[index].asAnonymous()->get("ground").toString());
        if (known != spawnsOfGround.end()) {
            EXPECT_EQ(spawns.size(), known->second);
        } else {
            EXPECT_GE(spawns.size(), 2u);
        }
        for (size_t i = 0; i < spawns.size(); ++i) {
            const int sx = number(spawns[i], "x"), sy = number(spawns[i], "y");
            SCOPED_TRACE("spawn " + std::to_string(sx) + "," + std::to_string(sy));
            EXPECT_GE(sy, 24) << "room for the health bar";
            int inside = 0;
            for (int y = sy; y <= sy + 59; ++y) {
                for (int x = sx + 10; x <= sx + 30; ++x) inside += solid(x, y);
            }
            EXPECT_EQ(inside, 0) << "the body's box is free";
            int below = kH;
            for (int x = sx + 10; x <= sx + 30; ++x) below = std::min(below, surface(x, sy + 60));
            EXPECT_GE(below - (sy + 59), 1);
            EXPECT_LE(below - (sy + 59), 6) << "ground just under the foot";
            for (size_t j = i + 1; j < spawns.size(); ++j) {
                const double d = std::hypot(sx - number(spawns[j], "x"), sy - number(spawns[j], "y"));
                EXPECT_GE(d, 250) << "from spawn " << j;
            }
        }
        // Walking: the surface never jumps more than 30 px between neighbouring columns.
        for (const Value& span : layout->get("walk").asArray()->items) {
            const int x0 = number(span, "x0"), x1 = number(span, "x1"), from = number(span, "y");
            SCOPED_TRACE("walk " + std::to_string(x0) + ".." + std::to_string(x1));
            int worst = 0;
            for (int x = x0; x < x1 - 1; ++x) {
                const int a = surface(x, from), b = surface(x + 1, from);
                EXPECT_LT(a, kH) << x;
                worst = std::max(worst, std::abs(a - b));
            }
            EXPECT_LE(worst, 30);
        }
        // Pits: only where intended, and never on a spawn's way towards another.
        std::vector<std::pair<int, int>> pits;
        for (const Value& pit : layout->get("pits").asArray()->items) pits.emplace_back(number(pit, "x0"), number(pit, "x1"));
        auto inPit = [&](int x) {
            for (auto [a, b] : pits) {
                if (x >= a && x < b) return true;
            }
            return false;
        };
        int bottomless = 0;
        for (int x = 0; x < kW; ++x) {
            if (inPit(x)) continue;
            bool any = false;
            for (int y = kH - 30; y < kH && !any; ++y) any = solid(x, y);
            bottomless += !any;
        }
        EXPECT_EQ(bottomless, 0);
        for (const Value& s : spawns) {
            for (const Value& t : spawns) {
                const int from = number(s, "x"), to = number(t, "x");
                if (from == to) continue;
                const int a = std::min(from, to > from ? to - 200 : to + 200);
                const int b = std::max(from, to > from ? to - 200 : to + 200);
                for (auto [p0, p1] : pits) EXPECT_TRUE(p1 <= a || p0 > b) << "pit " << p0 << " on the way " << from << "->" << to;
            }
        }
        // The left and top edges extend outwards: only declared ceilings touch the top, and a
        // left-edge run is either a declared wall or ground that goes on down to the bottom.
        auto declared = [&](const char* key, const char* lo, const char* hi, int v) {
            for (const Value& r : layout->get(key).asArray()->items) {
                if (v >= number(r, lo) && v < number(r, hi)) return true;
            }
            return false;
        };
        for (int x = 0; x < kW; ++x) {
            if (solid(x, 0)) {
                EXPECT_TRUE(declared("ceilings", "x0", "x1", x)) << "top edge at " << x;
            }
        }
        for (int y = 0; y < kH; ++y) {
            if (solid(0, y) && !declared("walls", "y0", "y1", y)) {
                int run = y;
                while (run < kH && solid(0, run)) ++run;
                EXPECT_EQ(run, kH) << "left edge run from " << y;
                break;
            }
        }
        masks.push_back(std::move(ground));
    }
    for (size_t i = 0; i < masks.size(); ++i) {
        for (size_t j = i + 1; j < masks.size(); ++j) {
            size_t differ = 0;
            for (size_t k = 0; k < masks[i].size(); ++k) differ += masks[i][k] != masks[j][k];
            EXPECT_GE(double(differ) / double(masks[i].size()), 0.20) << kMaps[i] << " vs " << kMaps[j];
        }
    }
}

// Every picture on one sheet, for people to look at.
TEST_F(GameAssets, ContactSheetOfEveryPicture) {
    std::vector<std::string> ids;
    for (const Value& entry : entries()) {
        const auto* e = entry.asAnonymous();
        const std::string id = e->get("id").toString();
        if (e->get("type").toString() == "IMAGE" && id.starts_with("assets/")) ids.push_back(id);
    }
    constexpr int kSheetW = 2200;
    std::vector<uint32_t> sheet;
    int x = 0, y = 0, rowH = 0, sheetH = 0;
    struct Placed {
        Pixels p;
        int x, y, mul, div;
    };
    std::vector<Placed> placed;
    for (const std::string& id : ids) {
        Pixels p = picture(id);
        ASSERT_GT(p.w, 0) << id;
        // Small sprites are shown at four times their size, the screen-sized pictures at half.
        const int mul = p.w <= 128 && p.h <= 128 ? 4 : 1;
        const int div = p.w >= 1000 && p.h >= 700 ? 2 : 1;
        const int w = p.w * mul / div + 8, h = p.h * mul / div + 8;
        if (x + w > kSheetW) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        placed.push_back({std::move(p), x + 4, y + 4, mul, div});
        x += w;
        rowH = std::max(rowH, h);
        sheetH = y + rowH;
    }
    sheet.assign(size_t(kSheetW) * sheetH, 0);
    for (int yy = 0; yy < sheetH; ++yy) {
        for (int xx = 0; xx < kSheetW; ++xx) sheet[size_t(yy) * kSheetW + xx] = ((xx / 16 + yy / 16) % 2) ? 0x606070FFu : 0x505060FFu;
    }
    for (const Placed& item : placed) {
        for (int yy = 0; yy < item.p.h * item.mul / item.div; ++yy) {
            for (int xx = 0; xx < item.p.w * item.mul / item.div; ++xx) {
                const uint8_t* s = item.p.at(xx * item.div / item.mul, yy * item.div / item.mul);
                uint32_t& d = sheet[size_t(item.y + yy) * kSheetW + item.x + xx];
                const uint32_t a = s[3];
                uint32_t out = 0xFF;
                for (int c = 0; c < 3; ++c) {
                    const uint32_t back = (d >> (24 - 8 * c)) & 0xFF;
                    out |= ((s[c] * a + back * (255 - a)) / 255) << (24 - 8 * c);
                }
                d = out;
            }
        }
    }
    const auto png = testsupport::TinyPng::make(kSheetW, uint32_t(sheetH), sheet);
    std::ofstream(QUOBBLER_GAME_CONTACT_SHEET, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                        std::streamsize(png.size()));
    EXPECT_EQ(std::filesystem::file_size(QUOBBLER_GAME_CONTACT_SHEET), png.size());
    std::cout << "contact sheet: " << QUOBBLER_GAME_CONTACT_SHEET << "\n";
}

TEST(GameAssetScript, TwoRunsMakeTheSameBytes) {
    // The build made one set beside the executable; a second run elsewhere must match it byte for
    // byte, and must list the same files.
    const auto dir = std::filesystem::temp_directory_path() / ("quobbler_game_assets_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string command = std::string("\"") + QUOBBLER_PYTHON + "\" \"" + QUOBBLER_GAME_ASSET_SCRIPT + "\" --out \"" + dir.string() + "\"";
    const std::string fontforge = QUOBBLER_FONTFORGE;
    if (!fontforge.empty() && !fontforge.ends_with("NOTFOUND")) command += " --fontforge \"" + fontforge + "\"";
    // What the script says goes to a file beside the output, shown only when the run fails.
    const auto said = std::filesystem::temp_directory_path() / ("quobbler_game_assets_" + std::to_string(::getpid()) + ".log");
    const int status = std::system((command + " >\"" + said.string() + "\" 2>&1").c_str());
    const std::string output = readFile(said);
    std::filesystem::remove(said);
    ASSERT_EQ(status, 0) << command << "\n" << output;
    int compared = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir)) {
        if (!item.is_regular_file()) continue;
        const auto rel = std::filesystem::relative(item.path(), dir);
        SCOPED_TRACE(rel.string());
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(kBin) / rel));
        EXPECT_TRUE(readFile(item.path()) == readFile(std::filesystem::path(kBin) / rel));
        ++compared;
    }
    std::filesystem::remove_all(dir);
    // Four files and a map button for each map, 25 other files and the manifest.
    EXPECT_EQ(compared, static_cast<int>(5 * kMaps.size()) + 26) << "the assets and the manifest";
}

}  // namespace game_assets_test
}  // namespace
