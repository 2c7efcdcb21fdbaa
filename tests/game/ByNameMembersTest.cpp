// Every object member of every class reached by name, written by name with an object of a class
// it does not hold (one of each kind the layers pass around: geometry, display objects, bitmap
// data, a text field, a framework sprite, a physics body), with the stage and with the object's own
// parent, and with an object of its own class in each state its use cannot take (bitmap data
// disposed, empty or unreadable, a sound without data, a channel or audio source stopped, a stream
// closed, GPU objects disposed, a framework graphic destroyed, a list written fixed or grown to
// its length's limit, a group or a pool that takes no more, ...), and its owner then used as the
// program uses it: its methods called, frames run, and what shows it drawn by the stage's GL
// renderer and by the software renderer, as it is and cached as a bitmap. Each case is the
// runtime's error or harmless, never the end of the process: a member that the code uses as one
// class refuses another at the write, one that holds several classes is checked wherever it is
// used, and one used for its pixels, buffer, context or stream asks for them through the accessor
// that answers the runtime's error when there are none; nothing relies on a list or a pool that
// ignores what it is given to keep an object alive.
//
// Every number member and static a class registers itself (as its table lists it) that a caller
// may write is written with -1, 0, 2^31 - 1 and -2^31, and one that holds a float with NaN and the
// infinities too, into an owner in use that is then used as above, each number drawn a way of
// its own; a static is given back once its class has been used. Each write is refused with the
// runtime's error or is a value its use takes: no sanitizer report, no signal, no hang.
//
// Owners are in use when written: a display object made by name is given something to draw and
// put in a container; an owner that is no display object is written where the program keeps one,
// inside a display object in use (a drawing in a shape, the tiles of a tile map, the bitmap data
// of a bitmap), or, for the framework's objects, in a group of the running state; one no caller
// can make is written where a framework object in use holds one (an animation in a sprite).
// Before the write the owner is drawn, so that the renderers keep what they keep of it (a
// drawing's software bitmap, a cache bitmap) and read the member again when they next draw it.
//
// The cases run in child processes, as the whole registry's sweep does (game/ByNameShards.h); a
// child that dies is replaced by one that goes on after the case it died in. Each class is judged
// from what a fresh child has: a class that leaves its child's stage or renderers unable to draw
// what is put on them (the stage written where a display object is kept, then taken off as one)
// is followed by a fresh child, so that no class's drawing goes unreached for what an earlier
// class of the shard did.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Eventually.h"
#include "finch/FinBasic.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/group/FinTypedContainer.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/sound/FinSound.h"
#include "game/ByNameShards.h"
#include "game/ByNameSweep.h"
#include "game/PlayStageFixture.h"
#include "heron/_Vector/BoolVector.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/FunctionVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/_Vector/ObjectVector.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/display/_internal/ShaderBuffer.h"
#include "heron/display3D/Context3D.h"
#include "heron/geom/Rectangle.h"
#include "heron/media/Sound.h"
#include "heron/media/SoundChannel.h"
#include "heron/media/SoundLoaderContext.h"
#include "heron/media/SoundTransform.h"
#include "heron/net/URLRequest.h"
#include "heron/text/TextField.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/IntMap.h"
#include "runtime/Limits.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/Value.h"
#include "wren/_internal/graphics/ByteViews.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/media/AudioBuffer.h"
#include "wren/media/AudioSource.h"
#include "wren/media/vorbis/VorbisFile.h"
#include "wren/utils/ObjectPool.h"

namespace {
namespace by_name_members {

using heron::display::DisplayObject;
using runtime::ClassInfo;
using runtime::make;
using runtime::Object;
using runtime::Ref;
using runtime::Value;
using testsupport::ByNameOutcome;
using testsupport::ByNameSweepNote;

constexpr int kShards = 4;
// The watchdog's budget for one member's cases, in the child's processor time: far above what the
// longest member takes, so that only one stuck in a loop runs it out. A class is bounded member by
// member: the game's own class, with its many numbers each followed by frames of a whole game,
// takes most of this budget under the sanitizer as a whole.
constexpr long kProcessorSecondsAMember = 300;

// Objects of classes a member does not hold, made afresh for every write.
constexpr const char* kForeignClasses[] = {
    "heron.geom.Rectangle", "heron.display.Sprite",  "heron.display.Shape", "heron.display.Bitmap",
    "heron.display.BitmapData", "heron.text.TextField", "finch.FinSprite",   "kite.phys.Body",
};
// Those, the stage and the owner's parent.
constexpr size_t kOtherValues = std::size(kForeignClasses) + 2;

// ---- objects of a member's own class in a state its use cannot take

Ref<heron::display::BitmapData> squareBitmapData() { return make<heron::display::BitmapData>(8, 8, true, 0xFF00FFFFu); }

// A tenth of a second of silence, as a decoder gives one.
Ref<wren::media::AudioBuffer> silence() {
    auto buffer = make<wren::media::AudioBuffer>();
    buffer->channels = 1;
    buffer->bitsPerSample = 16;
    buffer->sampleRate = 44100;
    buffer->data = wren::_internal::graphics::ByteViews::create(8820);
    return buffer;
}

Ref<wren::media::AudioSource> playingSource() {
    auto source = make<wren::media::AudioSource>(silence());
    source->play();
    return source;
}

// A list that ignores what is pushed onto it: written fixed, or grown to the length past which
// it refuses to grow; a group that takes no more members, holding as many as its size allows; a
// pool that keeps nothing given back, at a capacity of none.
template <class V>
Ref<Object> fixedVector(heron::display3D::Context3D*) {
    return make<V>(0, true);
}
template <class V>
Ref<Object> vectorAtItsLimit(heron::display3D::Context3D*) {
    return make<V>(static_cast<int32_t>(runtime::limits::MaxElements));
}
template <class G>
Ref<Object> fullGroup(heron::display3D::Context3D*) {
    auto group = make<G>(1);
    group->add(make<finch::FinBasic>());
    return group;
}
Ref<Object> poolAtItsSize(heron::display3D::Context3D*) {
    using heron::display::_internal::ShaderBuffer;
    return make<wren::utils::ObjectPool<ShaderBuffer>>([] { return make<ShaderBuffer>(); }, nullptr, 0);
}

// Each is written where a member is declared as its class, made afresh for every write; the GPU
// objects through the 3D context of the game's stage, while it has one (a call may close the
// window: the other objects are written all the same).
struct Unusable {
    const std::type_info& ofClass;
    const char* what;
    Ref<Object> (*make)(heron::display3D::Context3D* context);
};
const Unusable kUnusable[] = {
    {typeid(heron::display::BitmapData), "disposed bitmap data",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto data = squareBitmapData();
         data->dispose();
         return data;
     }},
    {typeid(heron::display::BitmapData), "bitmap data of 0 x 0 pixels", [](heron::display3D::Context3D*) -> Ref<Object> { return make<heron::display::BitmapData>(0, 0); }},
    {typeid(heron::display::BitmapData), "unreadable bitmap data",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto data = squareBitmapData();
         data->readable = false;
         return data;
     }},
    {typeid(wren::graphics::Image), "an image without a buffer", [](heron::display3D::Context3D*) -> Ref<Object> { return make<wren::graphics::Image>(); }},
    {typeid(wren::graphics::Image), "an image whose buffer holds no pixels",
     [](heron::display3D::Context3D*) -> Ref<Object> { return make<wren::graphics::Image>(make<wren::graphics::ImageBuffer>(nullptr, 8, 8)); }},
    {typeid(wren::graphics::ImageBuffer), "an image buffer without pixels", [](heron::display3D::Context3D*) -> Ref<Object> { return make<wren::graphics::ImageBuffer>(nullptr, 8, 8); }},
    {typeid(wren::graphics::cairo::Cairo), "a cairo context without a surface", [](heron::display3D::Context3D*) -> Ref<Object> { return make<wren::graphics::cairo::Cairo>(); }},
    {typeid(heron::media::Sound), "a sound without data", [](heron::display3D::Context3D*) -> Ref<Object> { return make<heron::media::Sound>(); }},
    {typeid(heron::media::SoundChannel), "a stopped sound channel",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto channel = make<heron::media::SoundChannel>(heron::media::Sound::fromAudioBuffer(silence()), playingSource());
         channel->stop();
         return channel;
     }},
    {typeid(wren::media::AudioSource), "a stopped audio source",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto source = playingSource();
         source->stop();
         return source;
     }},
    {typeid(wren::media::AudioSource), "a disposed audio source",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto source = playingSource();
         source->dispose();
         return source;
     }},
    {typeid(wren::media::AudioBuffer), "an audio buffer without data", [](heron::display3D::Context3D*) -> Ref<Object> { return make<wren::media::AudioBuffer>(); }},
    {typeid(wren::media::AudioBuffer), "an audio buffer streaming a closed file",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto buffer = make<wren::media::AudioBuffer>();
         buffer->channels = 2;
         buffer->bitsPerSample = 16;
         buffer->sampleRate = 44100;
         buffer->__srcVorbisFile = make<wren::media::vorbis::VorbisFile>();
         return buffer;
     }},
    {typeid(wren::media::vorbis::VorbisFile), "a closed vorbis file", [](heron::display3D::Context3D*) -> Ref<Object> { return make<wren::media::vorbis::VorbisFile>(); }},
    {typeid(heron::display3D::textures::TextureBase), "a disposed texture",
     [](heron::display3D::Context3D* context) -> Ref<Object> {
         if (!context) return nullptr;
         auto texture = context->createRectangleTexture(8, 8, 1, false);
         texture->dispose();
         return texture;
     }},
    {typeid(heron::display3D::VertexBuffer3D), "a disposed vertex buffer",
     [](heron::display3D::Context3D* context) -> Ref<Object> {
         if (!context) return nullptr;
         auto buffer = context->createVertexBuffer(4, 14);
         buffer->dispose();
         return buffer;
     }},
    {typeid(heron::display3D::IndexBuffer3D), "a disposed index buffer",
     [](heron::display3D::Context3D* context) -> Ref<Object> {
         if (!context) return nullptr;
         auto buffer = context->createIndexBuffer(6);
         buffer->dispose();
         return buffer;
     }},
    {typeid(heron::display3D::Program3D), "a disposed program",
     [](heron::display3D::Context3D* context) -> Ref<Object> {
         if (!context) return nullptr;
         auto program = context->createProgram(1);
         program->uploadSources("attribute vec4 aPosition; void main(void) { gl_Position = aPosition; }",
                                "void main(void) { gl_FragColor = vec4(1.0); }");
         program->dispose();
         return program;
     }},
    {typeid(finch::graphics::FinGraphic), "a destroyed framework graphic",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto graphic = finch::graphics::FinGraphic::fromRectangle(8, 8, 0xFFFF00FFu, true);
         graphic->destroy();
         return graphic;
     }},
    {typeid(finch::sound::FinSound), "a destroyed framework sound",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto sound = make<finch::sound::FinSound>();
         sound->destroy();
         return sound;
     }},
    {typeid(finch::FinCamera), "a destroyed camera",
     [](heron::display3D::Context3D*) -> Ref<Object> {
         auto camera = make<finch::FinCamera>(0, 0, 8, 8);
         camera->destroy();
         return camera;
     }},
    {typeid(heron::_Vector::ObjectVector), "a fixed vector of objects", fixedVector<heron::_Vector::ObjectVector>},
    {typeid(heron::_Vector::IntVector), "a fixed vector of ints", fixedVector<heron::_Vector::IntVector>},
    {typeid(heron::_Vector::FloatVector), "a fixed vector of floats", fixedVector<heron::_Vector::FloatVector>},
    {typeid(heron::_Vector::BoolVector), "a fixed vector of bools", fixedVector<heron::_Vector::BoolVector>},
    {typeid(heron::_Vector::FunctionVector), "a fixed vector of functions",
     fixedVector<heron::_Vector::FunctionVector>},
    {typeid(heron::_Vector::ObjectVector), "a vector of objects at its length's limit",
     vectorAtItsLimit<heron::_Vector::ObjectVector>},
    {typeid(heron::_Vector::IntVector), "a vector of ints at its length's limit",
     vectorAtItsLimit<heron::_Vector::IntVector>},
    {typeid(heron::_Vector::FloatVector), "a vector of floats at its length's limit",
     vectorAtItsLimit<heron::_Vector::FloatVector>},
    {typeid(heron::_Vector::BoolVector), "a vector of bools at its length's limit",
     vectorAtItsLimit<heron::_Vector::BoolVector>},
    {typeid(heron::_Vector::FunctionVector), "a vector of functions at its length's limit",
     vectorAtItsLimit<heron::_Vector::FunctionVector>},
    {typeid(finch::group::FinTypedGroup), "a group at its size", fullGroup<finch::group::FinTypedGroup>},
    {typeid(finch::group::FinTypedContainer), "a container at its size", fullGroup<finch::group::FinTypedContainer>},
    {typeid(wren::utils::ObjectPool<heron::display::_internal::ShaderBuffer>),
     "a pool of shader buffers at a capacity of none", poolAtItsSize},
};

constexpr size_t kValues = kOtherValues + std::size(kUnusable);

// ---- the display objects in use that hold what is no display object itself

Ref<DisplayObject> drawnShape() {
    auto shape = make<heron::display::Shape>();
    shape->get_graphics().beginFill(0xFF0000);
    shape->get_graphics().drawRect(0, 0, 8, 8);
    return shape;
}

Ref<DisplayObject> drawnSprite() {
    auto sprite = make<heron::display::Sprite>();
    sprite->get_graphics().beginFill(0x00FF00);
    sprite->get_graphics().drawRect(0, 0, 8, 8);
    sprite->addChild(drawnShape().get());
    return sprite;
}

Ref<DisplayObject> filledBitmap() { return make<heron::display::Bitmap>(make<heron::display::BitmapData>(8, 8, true, 0xFF0000FFu)); }

Ref<DisplayObject> writtenText() {
    auto field = make<heron::text::TextField>();
    field->set_text(u"By name");
    return field;
}

Ref<DisplayObject> tiledMap() {
    auto tileset = make<heron::display::Tileset>(make<heron::display::BitmapData>(8, 8, true, 0xFFFFFF00u));
    const heron::geom::Rectangle whole(0, 0, 8, 8);
    tileset->addRect(&whole);
    auto map = make<heron::display::Tilemap>(16, 16, tileset);
    map->__group->addTile_(make<heron::display::Tile>(0));
    auto nested = make<heron::display::TileContainer>(4, 4);
    nested->addTile_(make<heron::display::Tile>(0));
    map->__group->addTile_(nested);
    return map;
}

Ref<DisplayObject> button() {
    return make<heron::display::SimpleButton>(drawnShape().get(), drawnShape().get(), drawnShape().get(), drawnShape().get());
}

// A display object made by name shows nothing, and what shows nothing is neither drawn nor cached:
// dressed, it draws what its kind draws.
void dress(DisplayObject& shown) {
    try {
        heron::display::Graphics* graphics = nullptr;
        if (auto* shape = dynamic_cast<heron::display::Shape*>(&shown)) graphics = &shape->get_graphics();
        if (auto* sprite = dynamic_cast<heron::display::Sprite*>(&shown)) graphics = &sprite->get_graphics();
        if (graphics) {
            graphics->beginFill(0xFF00FF);
            graphics->drawRect(0, 0, 8, 8);
        }
        if (auto* bitmap = dynamic_cast<heron::display::Bitmap*>(&shown); bitmap && !bitmap->__bitmapData) {
            bitmap->set_bitmapData(make<heron::display::BitmapData>(8, 8, true, 0xFF00FFFFu));
        }
        if (auto* field = dynamic_cast<heron::text::TextField*>(&shown)) field->set_text(u"By name");
    } catch (const runtime::Exception&) {
    }
}

using HostMaker = Ref<DisplayObject> (*)();
constexpr HostMaker kHosts[] = {drawnShape, drawnSprite, filledBitmap, writtenText, tiledMap, button};

// ---- the framework objects in use that hold what no caller makes by name

// A framework sprite of four frames running a looped animation: it holds an animation and the
// records of its controller and frames, which only their owners make. Its graphic is its own, not
// the cached one an earlier case may have written into; null when the framework cannot make one.
Ref<Object> animatedSprite() {
    try {
        auto sprite = make<finch::FinSprite>();
        sprite->loadGraphic(Value(finch::graphics::FinGraphic::fromRectangle(64, 16, 0xFF00FFFFu, true)), true);
        sprite->animation->add("run", {0, 1, 2, 3}, 30, true);
        sprite->animation->play("run");
        return sprite;
    } catch (const runtime::Exception&) {
        return nullptr;
    }
}

using FrameworkHostMaker = Ref<Object> (*)();
constexpr FrameworkHostMaker kFrameworkHosts[] = {animatedSprite};

// Where an object of a class lies in a host: the host (of the framework's hosts when `framework`)
// and the fields (or list positions, "#k") that lead to it.
struct HostPath {
    size_t host = 0;
    std::vector<std::string> steps;
    bool framework = false;
};

bool isMap(const Object* o) {
    return dynamic_cast<const runtime::IntMap*>(o) || dynamic_cast<const runtime::StringMap*>(o) ||
           dynamic_cast<const runtime::ObjectMap*>(o);
}

// The first object of exactly class `c` found in a host, breadth first, three steps deep at most;
// in the framework's hosts too when `framework`.
std::optional<HostPath> pathTo(const ClassInfo* c, bool framework) {
    struct Found {
        Value value;
        HostPath path;
    };
    const size_t hosts = std::size(kHosts) + (framework ? std::size(kFrameworkHosts) : 0);
    for (size_t k = 0; k < hosts; ++k) {
        const bool inFramework = k >= std::size(kHosts);
        const size_t h = inFramework ? k - std::size(kHosts) : k;
        const Value host = inFramework ? Value(kFrameworkHosts[h]()) : Value(kHosts[h]());
        std::deque<Found> queue{{host, {h, {}, inFramework}}};
        while (!queue.empty()) {
            Found at = std::move(queue.front());
            queue.pop_front();
            const Ref<Object>& o = at.value.asObject();
            if (!o) continue;
            if (o->getClass() == c && !at.path.steps.empty()) return at.path;
            if (at.path.steps.size() >= 3) continue;
            const auto next = [&](const Value& v, std::string step) {
                HostPath p = at.path;
                p.steps.push_back(std::move(step));
                queue.push_back({v, std::move(p)});
            };
            if (const runtime::Array* items = at.value.asArray()) {
                for (size_t k = 0; k < items->items.size() && k < 2; ++k) next(items->items[k], "#" + std::to_string(k));
                continue;
            }
            const ClassInfo* held = o->getClass();
            if (!held || at.value.asAnonymous() || at.value.asEnum() || isMap(o.get())) continue;
            for (const std::string& name : held->instanceFields()) {
                try {
                    next(held->getField(*o, name), name);
                } catch (const std::exception&) {
                }
            }
        }
    }
    return std::nullopt;
}

// The value at the end of `steps` from `from`, and the object that holds it (a list is no holder
// of its items: what holds the list is).
std::pair<Value, Value> follow(const Value& from, const std::vector<std::string>& steps) {
    Value holder, at = from;
    for (const std::string& step : steps) {
        if (!at.asArray()) holder = at;
        if (step[0] == '#') {
            const runtime::Array* items = at.asArray();
            const size_t k = std::stoul(step.substr(1));
            at = items && k < items->items.size() ? items->items[k] : Value();
        } else {
            at = at.field(step);
        }
    }
    return {at, holder};
}

// ---- owners and their object members

// Whose member is written, what holds it, and what shows it.
struct Owner {
    Ref<Object> object;
    // Its container, the group it is in, or the object it belongs to; null when none.
    Value parent;
    // Drawn after the write: the container holding the owner, or the display object it belongs to.
    Ref<DisplayObject> shown;
    // Drawn cached as a bitmap in the cached cases: the owner, or the display object it belongs to.
    Ref<DisplayObject> cached;
    // A group of the running state that holds a framework object, taken out again at the end.
    Ref<finch::group::FinTypedContainer> group;

    Owner() = default;
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() {
        if (!group) return;
        try {
            if (finch::FinState* state = finch::FinG::get_state()) state->remove(group, true);
            group->destroy();
        } catch (const runtime::Exception&) {
        }
    }
};

// What a write takes, when it is an object of some class or a list of them.
struct ObjectMember {
    std::string name;
    bool property = false;  // written through the setter, else as the field
    bool list = false;      // a list of objects
    const std::type_info* type = nullptr;
    bool (*accepts)(const Object*) = nullptr;
};

struct Wanted {
    const std::type_info* type = nullptr;
    bool (*accepts)(const Object*) = nullptr;
};

class FirstWanted final : public runtime::KindWatch {
public:
    void missed(const Value&, const std::type_info& type, bool (*accepts)(const Object*)) noexcept override {
        if (!wanted) wanted = Wanted{&type, accepts};
    }
    std::optional<Wanted> wanted;
};

// What a write of `probe` asked for in its place, if anything.
std::optional<Wanted> takes(const std::function<void(const Value&)>& write, const Value& probe) {
    FirstWanted watch;
    runtime::setKindWatch(&watch);
    try {
        write(probe);
    } catch (const std::exception&) {
    }
    runtime::setKindWatch(nullptr);
    return watch.wanted;
}

bool isObjectClass(const std::type_info& t) {
    return t != typeid(runtime::Array) && t != typeid(runtime::DynamicObject) && t != typeid(runtime::FunctionObject) &&
           t != typeid(runtime::EnumValue) && t != typeid(runtime::IntMap) && t != typeid(runtime::StringMap) &&
           t != typeid(runtime::ObjectMap);
}

// What a write of a number into a member or a static takes: an int, or a float, which is also
// written NaN and the infinities.
struct NumberMember {
    std::string name;
    bool property = false;  // written through the setter, else as the field
    bool isStatic = false;
    bool isFloat = false;
};

// The numbers written into a number member: the ends of the int and those beside 0; into one
// that holds a float, NaN and the infinities too.
struct Number {
    Value value;
    const char* text;
};
const Number kNumbers[] = {
    {Value(-1), "-1"},
    {Value(0), "0"},
    {Value(INT32_MAX), "2^31 - 1"},
    {Value(INT32_MIN), "-2^31"},
    {Value(std::numeric_limits<double>::quiet_NaN()), "NaN"},
    {Value(std::numeric_limits<double>::infinity()), "Infinity"},
    {Value(-std::numeric_limits<double>::infinity()), "-Infinity"},
};
constexpr size_t kIntNumbers = 4;

struct Counts {
    size_t classes = 0, members = 0, writes = 0, taken = 0, calls = 0;
    size_t numbers = 0, numberWrites = 0, numbersTaken = 0, statics = 0;
};

// One child's share: every object member of every class of its shard, after the case the last
// child died in.
class MemberSweep {
public:
    MemberSweep(testsupport::GameHarness& game, testsupport::ShardLog& log)
        : game_(game), log_(log), use_(game, [this](const std::string& what) { log_.problem(what); }, counts.calls) {}

    // Whether the next class is judged as in a fresh child (testsupport::OwnerUse::drawsAsWhenFresh).
    bool drawsAsWhenFresh() { return use_.drawsAsWhenFresh(); }

    // Class `index` of the order, its cases after `after` (member, value) when given.
    void sweepClass(size_t index, const ClassInfo* c, std::optional<std::pair<size_t, size_t>> after) {
        if (testsupport::makesAGame(c)) makers_.late = true;
        const ClassInfo* self = makers_.selfFor(c);
        // A class no caller makes is written where a framework object in use holds one.
        if (!self && hostPath(c)) self = c;
        if (!self) return;
        // Counted by the child that finishes the class: a child that died in it wrote no counts for it.
        ++counts.classes;
        const std::vector<ObjectMember> members = objectMembers(c, self);
        const std::vector<NumberMember> numbers = numberMembers(c, self);
        counts.members += members.size();
        for (const NumberMember& n : numbers) ++(n.isStatic ? counts.statics : counts.numbers);
        const auto goesOn = [&](size_t m, size_t v) {
            return !after || m > after->first || (m == after->first && v > after->second);
        };
        for (size_t m = 0; m < members.size(); ++m) {
            log_.budget(kProcessorSecondsAMember);
            for (size_t v = 0; v < kValues * 4; ++v) {
                if (goesOn(m, v)) writeAndUse(index, m, v, c, self, members[m]);
            }
        }
        // Numbers after objects: member m + n, a case a number.
        for (size_t n = 0; n < numbers.size(); ++n) {
            const size_t m = members.size() + n;
            log_.budget(kProcessorSecondsAMember);
            for (size_t v = 0; v < (numbers[n].isFloat ? std::size(kNumbers) : kIntNumbers); ++v) {
                if (goesOn(m, v)) writeNumber(index, m, v, c, self, numbers[n]);
            }
        }
    }

    Counts counts;

private:
    // Case `v` of a member: the value (v / 4), written into an owner drawn as it is or cached as a
    // bitmap (bit 1), drawn first by the software renderer or by the hardware one (bit 0).
    void writeAndUse(size_t index, size_t m, size_t v, const ClassInfo* c, const ClassInfo* self, const ObjectMember& member) {
        const size_t k = v / 4;
        const bool cached = (v & 2) != 0;
        const bool softwareFirst = (v & 1) == 0;
        const bool foreign = k < std::size(kForeignClasses);
        const Unusable* unusable = k >= kOtherValues ? &kUnusable[k - kOtherValues] : nullptr;
        if (unusable && !takesUnusable(member, k - kOtherValues)) return;
        const std::string valueName = foreign                           ? std::string("a ") + kForeignClasses[k]
                                      : unusable                        ? unusable->what
                                      : k == std::size(kForeignClasses) ? "the stage"
                                                                        : "its parent";
        // The note outlives the owner: its release runs destructors, which must not fail either.
        ByNameSweepNote note(c->name() + "." + member.name + (member.property ? " as a property" : "") + " = " +
                             (member.list ? "a list holding " : "") + valueName + (cached ? ", cached" : "") +
                             (softwareFirst ? ", software first" : ", hardware first"));
        log_.at(std::to_string(index) + "." + std::to_string(m) + "." + std::to_string(v));
        Owner owner;
        ownerOf(self, owner);
        if (!owner.object) return;
        // What nothing shows is used one way only.
        if (!owner.shown && (cached || !softwareFirst)) return;
        if (cached && !owner.cached) return;
        Value value = foreign    ? Value(makers_.make(ClassInfo::forName(kForeignClasses[k])))
                      : unusable ? Value(unusable->make(context()))
                      : k == std::size(kForeignClasses) ? Value(game_.stage())
                                                         : owner.parent;
        const Ref<Object> given = value.asObject();
        // A value of the member's own class is no foreign one (but for the unusable ones); one it
        // does not take, null, is the whole registry's sweep's.
        if (!given || !member.accepts(given.get()) || (!unusable && typeid(*given) == *member.type)) return;
        if (member.list) value = Value::array(std::vector<Value>{value});
        if (owner.shown) {
            if (cached) owner.cached->__cacheAsBitmap = true;
            ByNameSweepNote before(std::string(ByNameSweepNote::current()) + ", before the write");
            draw(owner, softwareFirst, true);
        }
        ++counts.writes;
        std::string what;
        const ByNameOutcome written = testsupport::callByName(
            [&](runtime::Args) {
                member.property ? c->setProperty(*owner.object, member.name, value) : c->setField(*owner.object, member.name, value);
                return Value();
            },
            {}, what);
        if (written == ByNameOutcome::OtherError) log_.problem(what);
        if (written != ByNameOutcome::Returned || !took(c, owner, member)) return;
        ++counts.taken;
        // Drawn before its methods run, as a method may let go of what was written (a clean-up
        // drops the cache bitmap), and again after them. An unusable object is drawn once more
        // before them at half the scale: every raster under what shows it is then drawn again
        // into what it keeps (one that grew would be made anew, and never reach what was written).
        if (owner.shown) {
            draw(owner, softwareFirst, false);
            if (unusable && halveTheScale(*owner.shown)) draw(owner, softwareFirst, false);
        }
        use_.callMethods(self, owner.object);
        if (owner.shown) draw(owner, softwareFirst, false);
        else use_.frame();
    }

    // Case `v` of a number member: number v, written into an owner in use, drawn as it is or cached
    // as a bitmap (bit 1 of v), by the software renderer first or by the hardware one (bit 0), so
    // that the four ints meet the four ways of drawing; then its methods called, and it drawn again
    // or a frame run. A static is written, then its class used (its functions called, an owner in
    // use as above) and the static given back.
    void writeNumber(size_t index, size_t m, size_t v, const ClassInfo* c, const ClassInfo* self, const NumberMember& member) {
        const Number& number = kNumbers[v];
        const bool cached = !member.isStatic && (v & 2) != 0;
        const bool softwareFirst = member.isStatic || (v & 1) == 0;
        const std::string how = member.isStatic ? " (static)" : member.property ? " as a property" : "";
        const std::string drawn = member.isStatic ? ""
                                  : std::string(cached ? ", cached" : "") + (softwareFirst ? ", software first" : ", hardware first");
        ByNameSweepNote note(c->name() + "." + member.name + how + " = " + number.text + drawn);
        log_.at(std::to_string(index) + "." + std::to_string(m) + "." + std::to_string(v));
        if (member.isStatic) {
            writeStatic(c, self, member, number.value);
            return;
        }
        Owner owner;
        ownerOf(self, owner);
        if (!owner.object) return;
        if (cached && owner.cached) owner.cached->__cacheAsBitmap = true;
        if (owner.shown) {
            ByNameSweepNote before(std::string(ByNameSweepNote::current()) + ", before the write");
            draw(owner, softwareFirst, true);
        }
        ++counts.numberWrites;
        std::string what;
        const ByNameOutcome written = testsupport::callByName(
            [&](runtime::Args) {
                member.property ? c->setProperty(*owner.object, member.name, number.value)
                                : c->setField(*owner.object, member.name, number.value);
                return Value();
            },
            {}, what);
        if (written == ByNameOutcome::OtherError) log_.problem(what);
        if (written != ByNameOutcome::Returned) return;
        ++counts.numbersTaken;
        if (owner.shown) draw(owner, softwareFirst, false);
        use_.callMethods(self, owner.object);
        if (owner.shown) draw(owner, softwareFirst, false);
        else use_.frame();
    }

    void writeStatic(const ClassInfo* c, const ClassInfo* self, const NumberMember& member, const Value& value) {
        const runtime::StaticInfo* s = c->findStatic(member.name);
        Value before;
        std::string what;
        const auto read = [&](runtime::Args) { return before = s->get(); };
        if (testsupport::callByName(read, {}, what) != ByNameOutcome::Returned) return;
        ++counts.numberWrites;
        const ByNameOutcome written = testsupport::callByName(
            [&](runtime::Args) {
                s->set(value);
                return Value();
            },
            {}, what);
        if (written == ByNameOutcome::OtherError) log_.problem(what);
        if (written == ByNameOutcome::Returned) {
            ++counts.numbersTaken;
            for (const std::string& other : c->staticNames()) {
                const runtime::StaticInfo* fn = c->findStatic(other);
                if (!fn || fn->set || testsupport::endsTheRun(c, other)) continue;
                ByNameSweepNote then(std::string(ByNameSweepNote::current()) + ", then " + other);
                ++counts.calls;
                const auto call = [&](runtime::Args a) { return fn->get().call(a); };
                if (testsupport::callByName(call, {}, what) == ByNameOutcome::OtherError) log_.problem(what);
            }
            Owner owner;
            ownerOf(self, owner);
            if (owner.object) {
                if (owner.shown) draw(owner, true, false);
                use_.callMethods(self, owner.object);
                if (owner.shown) draw(owner, true, false);
            }
            use_.frame();
        }
        ByNameSweepNote restored(c->name() + "." + member.name + " (static) given back");
        const auto giveBack = [&](runtime::Args) {
            s->set(before);
            return Value();
        };
        if (testsupport::callByName(giveBack, {}, what) == ByNameOutcome::OtherError) log_.problem(what);
    }

    static bool halveTheScale(DisplayObject& shown) {
        try {
            shown.set_scaleX(shown.get_scaleX() / 2);
            shown.set_scaleY(shown.get_scaleY() / 2);
            return true;
        } catch (const runtime::Exception&) {
            return false;
        }
    }

    // The 3D context of the game's stage, which the unusable GPU objects are made through.
    heron::display3D::Context3D* context() const {
        heron::display::Stage* stage = game_.stage();
        return stage ? dynamic_cast<heron::display3D::Context3D*>(stage->context3D.get()) : nullptr;
    }

    // Whether the member is declared as the class of the unusable object `u` and takes it.
    bool takesUnusable(const ObjectMember& member, size_t u) {
        if (*member.type != kUnusable[u].ofClass) return false;
        Ref<Object>& sample = unusableSamples_[u];
        if (!sample) {
            ByNameSweepNote making(std::string(ByNameSweepNote::current()) + ", making " + kUnusable[u].what);
            sample = kUnusable[u].make(context());
        }
        return sample && member.accepts(sample.get());
    }

    // Whether the member holds what was written (a member that refused it reads null).
    static bool took(const ClassInfo* c, const Owner& owner, const ObjectMember& member) {
        Value read;
        try {
            const runtime::FieldInfo* f = c->findField(member.name);
            if (!f || (!f->get && !f->getter)) return true;
            read = f->get ? c->getField(*owner.object, member.name) : c->getProperty(*owner.object, member.name);
        } catch (const std::exception&) {
            return true;
        }
        if (const runtime::Array* items = read.asArray()) return !items->items.empty() && !items->items.front().isNull();
        return !read.isNull();
    }

    // What shows the owner drawn through both renderers. Before the write, the renderer to draw
    // first after it draws last, so that what it keeps of the owner (the software bitmap of a
    // drawing, a cache bitmap) is there to be read when it draws again.
    void draw(const Owner& owner, bool softwareFirst, bool beforeTheWrite) {
        for (const bool second : {false, true}) {
            if (softwareFirst == (second == beforeTheWrite)) {
                use_.drawInSoftware(*owner.shown);
            } else if (!use_.drawInAFrame(*owner.shown)) {
                use_.frame();
            }
        }
    }

    // An instance of `self` in use, as the program keeps one.
    void ownerOf(const ClassInfo* self, Owner& owner) {
        if (auto path = hostPath(self); path && path->framework) {
            const Ref<Object> host = kFrameworkHosts[path->host]();
            inTheState(host, owner);
            auto [at, before] = follow(Value(host), path->steps);
            owner.object = at.asObject();
            owner.parent = before;
            return;
        }
        if (auto path = hostPath(self)) {
            Ref<DisplayObject> host = kHosts[path->host]();
            auto [at, before] = follow(Value(host), path->steps);
            owner.object = at.asObject();
            owner.parent = before;
            owner.shown = owner.cached = host;
            if (owner.object) return;
        }
        owner.object = makers_.make(self);
        if (auto* shown = dynamic_cast<DisplayObject*>(owner.object.get())) {
            if (dynamic_cast<heron::display::Stage*>(shown)) return;
            dress(*shown);
            owner.cached = Ref<DisplayObject>(shown);
            owner.shown = owner.cached;
            auto container = make<heron::display::Sprite>();
            try {
                container->addChild(shown);
            } catch (const runtime::Exception&) {
                return;
            }
            owner.parent = Value(container);
            owner.shown = container;
        } else if (dynamic_cast<finch::FinBasic*>(owner.object.get())) {
            inTheState(owner.object, owner);
        }
    }

    // A framework object put in a group of the running state, which the owner takes out again.
    static void inTheState(const Ref<Object>& object, Owner& owner) {
        auto* basic = dynamic_cast<finch::FinBasic*>(object.get());
        finch::FinState* state = finch::FinG::get_state();
        if (!basic || !state || dynamic_cast<finch::FinState*>(basic)) return;
        try {
            auto group = make<finch::group::FinTypedContainer>();
            group->add(Ref<finch::FinBasic>(basic));
            state->add(group);
            owner.group = group;
            owner.parent = Value(group);
        } catch (const runtime::Exception&) {
        }
    }

    std::optional<HostPath> hostPath(const ClassInfo* self) {
        if (!hostPaths_.contains(self)) {
            ByNameSweepNote finding(std::string(ByNameSweepNote::current()) + ", finding its host");
            std::optional<HostPath> found;
            // A class no caller makes is looked for in the framework's hosts as well.
            const bool displayed = self->isSubclassOf(ClassInfo::forName("heron.display.DisplayObject"));
            if (!testsupport::makesAGame(self) && !displayed) {
                found = pathTo(self, !makers_.sample(self));
            }
            hostPaths_.emplace(self, found);
        }
        return hostPaths_.at(self);
    }

    // The members of `c` that take an object or a list of objects, found by what a write of a
    // number asks for in its place.
    std::vector<ObjectMember> objectMembers(const ClassInfo* c, const ClassInfo* self) {
        std::vector<ObjectMember> found;
        for (const std::string& name : c->fieldNames()) {
            const runtime::FieldInfo* f = c->findField(name);
            if (!f) continue;
            for (const bool property : {false, true}) {
                if (property ? !f->setter : !f->set) continue;
                ByNameSweepNote probing(c->name() + "." + name + (property ? " as a property" : "") + ", asking what it takes");
                Owner owner;
                ownerOf(self, owner);
                if (!owner.object) return found;
                const auto write = [&](const Value& v) {
                    property ? c->setProperty(*owner.object, name, v) : c->setField(*owner.object, name, v);
                };
                std::optional<Wanted> wanted = takes(write, Value(0.25));
                bool list = false;
                if (wanted && *wanted->type == typeid(runtime::Array)) {
                    list = true;
                    wanted = takes(write, Value::array(std::vector<Value>{Value(0.25)}));
                    if (wanted && *wanted->type == typeid(runtime::Array)) wanted.reset();
                }
                if (wanted && isObjectClass(*wanted->type)) found.push_back({name, property, list, wanted->type, wanted->accepts});
            }
        }
        return found;
    }

    // The number members and statics `c` registers itself, as its table lists them, that a caller
    // may write: those that read a number, and those that read null and a number once one is
    // written; a float one by what it reads.
    std::vector<NumberMember> numberMembers(const ClassInfo* c, const ClassInfo* self) {
        std::vector<NumberMember> found;
        for (const std::string& name : c->ownNames()) {
            const runtime::FieldInfo* f = c->findField(name);
            if (!f) continue;
            for (const bool property : {false, true}) {
                if (property ? !f->setter : !f->set) continue;
                if (!f->get && !f->getter) continue;
                ByNameSweepNote probing(c->name() + "." + name + (property ? " as a property" : "") +
                                        ", asking whether it holds a number");
                Owner owner;
                ownerOf(self, owner);
                if (!owner.object) return found;
                const auto read = [&] {
                    try {
                        return f->get ? c->getField(*owner.object, name) : c->getProperty(*owner.object, name);
                    } catch (const std::exception&) {
                        return Value();
                    }
                };
                Value now = read();
                if (now.isNull()) {
                    try {
                        const Value probe(0.5);
                        property ? c->setProperty(*owner.object, name, probe) : c->setField(*owner.object, name, probe);
                    } catch (const std::exception&) {
                    }
                    now = read();
                }
                if (now.isNumber() && !now.asEnum()) found.push_back({name, property, false, now.isFloat()});
            }
        }
        for (const std::string& name : c->staticNames()) {
            const runtime::StaticInfo* s = c->findStatic(name);
            if (!s || !s->set || !s->get) continue;
            Value now;
            try {
                now = s->get();
            } catch (const std::exception&) {
                continue;
            }
            if (now.isNumber() && !now.asEnum()) found.push_back({name, false, true, now.isFloat()});
        }
        return found;
    }

    testsupport::GameHarness& game_;
    testsupport::ShardLog& log_;
    testsupport::OwnerUse use_;
    testsupport::ByNameMakers makers_;
    std::map<const ClassInfo*, std::optional<HostPath>> hostPaths_;
    std::map<size_t, Ref<Object>> unusableSamples_;
};

}  // namespace by_name_members

// The child of the sweep below (testsupport::ShardJob).
TEST(ByNameMembersChild, SweepsItsShard) {
    using namespace by_name_members;
    const auto job = testsupport::ShardJob::ofThisProcess();
    if (!job) GTEST_SKIP() << "a child of ByNameMembers";
    testsupport::ShardLog log(*job);
    ASSERT_TRUE(log.open());
    testsupport::PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    stage.game.switchTo(runtime::Value(runtime::make<finch::FinState>()));
    stage.game.readBack(false);
    const testsupport::DecodeOnce decodeOnce;
    MemberSweep sweep(stage.game, log);
    // The case the last child died in, "<class>.<member>.<value>", or the class after which the
    // last child left for a fresh one, "<class>".
    size_t afterClass = 0, from = 0;
    std::optional<std::pair<size_t, size_t>> after;
    if (!job->after.empty()) {
        char dot = 0;
        std::istringstream words(job->after);
        size_t m = 0, v = 0;
        words >> afterClass;
        if (words >> dot >> m >> dot >> v) after = std::make_pair(m, v);
        from = after ? afterClass : afterClass + 1;
    }
    const std::vector<const ClassInfo*> order = testsupport::sweepOrder();
    // One class alone, to look at its crash in a debugger: QUOBBLER_BY_NAME_SWEEP_ONLY=<class name>.
    const char* only = std::getenv("QUOBBLER_BY_NAME_SWEEP_ONLY");
    bool sweptAny = false;
    for (size_t i = from; i < order.size(); ++i) {
        if (only ? order[i]->name() != only : static_cast<int>(i % kShards) != job->shard) continue;
        const bool goesOn = after && i == afterClass;
        // A game takes over the framework with all that the classes before it left in it, and draws
        // it every frame: it is swept by a fresh child.
        if (!goesOn && testsupport::makesAGame(order[i]) && sweptAny) log.renew(std::to_string(i - 1));
        sweptAny = true;
        if (!goesOn) log.unit(order[i]->name(), kProcessorSecondsAMember);
        ByNameSweepNote note(order[i]->name());
        const auto processorBefore = testsupport::processorTime();
        sweep.sweepClass(i, order[i], goesOn ? after : std::nullopt);
        const Counts& n = sweep.counts;
        log.counts({n.classes, n.members, n.writes, n.taken, n.calls, n.numbers, n.numberWrites, n.numbersTaken,
                    n.statics},
                   std::chrono::duration<double>(testsupport::processorTime() - processorBefore).count());
        // The next class is judged from what a fresh child has, not from what this one left: a
        // stage that no longer holds what is put on it would keep every later owner from being drawn.
        if (!sweep.drawsAsWhenFresh()) log.renew(std::to_string(i));
    }
    log.finished();
}

TEST(ByNameMembers, AnyObjectOrNumberWrittenIntoAMemberIsTheRuntimesErrorOrHarmless) {
    using namespace by_name_members;
    const std::string filter = GTEST_FLAG_GET(filter);
    if (filter.rfind("ByNameMembers.", 0) != 0) GTEST_SKIP() << "sweeps in children of its own; run as its own entry";
    const size_t classes = testsupport::sweepOrder().size();
    const testsupport::ShardOutcome outcome = testsupport::runShards("ByNameMembersChild.*", kShards, kProcessorSecondsAMember);
    for (const std::string& p : outcome.problems) ADD_FAILURE() << p;
    for (const std::string& c : outcome.crashes) ADD_FAILURE() << "crashed in " << c;
    std::vector<size_t> total = outcome.counts;
    total.resize(9);
    std::printf("swept %zu classes: %zu object members written %zu times, %zu of them taken and the owner used; %zu number "
                "members and %zu number statics written %zu times, %zu of them taken and the owner used; %zu calls; %zu "
                "crashes, %zu other errors, %zu fresh children after classes that left theirs unlike a fresh one; the longest "
                "class, %s, took %.1f s of processor time (budget %ld s a member)\n",
                total[0], total[1], total[2], total[3], total[5], total[8], total[6], total[7], total[4], outcome.crashes.size(),
                outcome.problems.size(), outcome.renewals, outcome.longestUnit.c_str(), outcome.longestSeconds,
                kProcessorSecondsAMember);
    EXPECT_EQ(outcome.units, classes) << "every class is swept or crashed in";
}

}  // namespace
