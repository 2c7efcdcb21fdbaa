#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinImageFrame.h"
#include "finch/graphics/frames/FinTileFrames.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "finch/math/FinMatrix.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "heron/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "ScopedAssign.h"
#include "StageFixture.h"
#include "../system/LogCapture.h"
#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/RenderContext.h"

using finch::FinG;
using finch::graphics::FinGraphic;
using finch::graphics::frames::FinFrame;
using finch::graphics::frames::FinFrameCollectionTypeIndex;
using finch::graphics::frames::FinImageFrame;
using finch::graphics::frames::FinTileFrames;
using finch::math::FinBasePoint;
using finch::math::FinMatrix;
using finch::math::FinRect;
using heron::display::BitmapData;
using runtime::Ref;

namespace {

using Six = std::array<double, 6>;
using Four = std::array<double, 4>;

Six six(const FinMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
Four four(const FinRect& r) { return {r.x, r.y, r.width, r.height}; }

// Each test starts from an empty graphic cache in tile mode and leaves the statics as it found them.
class FinGraphics : public testing::Test {
protected:
    void SetUp() override {
        FinG::bitmap->reset();
        FinG::bitmap->_lastUniqueKeyIndex = 0;
    }
    void TearDown() override { FinG::bitmap->reset(); }
    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
};

TEST(FinMatrix, Rotations) {
    EXPECT_EQ(six(FinMatrix()), (Six{1, 0, 0, 1, 0, 0}));
    FinMatrix m(1, 0, 0, 1, 5, 0);
    m.rotateCosSin(0, 1);
    EXPECT_EQ(six(m), (Six{0, 1, -1, 0, 0, 5}));
    FinMatrix n(2, 3, 4, 5, 6, 7);
    n.rotatePlus90()->rotateMinus90();
    EXPECT_EQ(six(n), (Six{2, 3, 4, 5, 6, 7}));
    n.rotatePlus90()->rotatePlus90();
    EXPECT_EQ(six(n), (Six{-2, -3, -4, -5, -6, -7}));
    FinMatrix same(2, 3, 4, 5, 6, 7);
    same.rotateCosSin(1, 0);
    EXPECT_EQ(six(same), (Six{2, 3, 4, 5, 6, 7}));
}

TEST_F(FinGraphics, RectangleKeysAndUniqueCounter) {
    Ref<FinGraphic> white = FinGraphic::fromRectangle(16, 16, 0xFFFFFFFF);
    EXPECT_EQ(white->key, "16x16:-1");
    EXPECT_EQ(FinGraphic::fromRectangle(16, 16, 0xFFFFFFFF), white);
    EXPECT_EQ(FinGraphic::fromRectangle(8, 4, 0xFFFF0000)->key, "8x4:-65536");
    EXPECT_EQ(FinGraphic::fromRectangle(16, 16, 0xFFFFFFFF, false, std::string("block"))->key, "block");
    Ref<FinGraphic> u1 = FinGraphic::fromRectangle(16, 16, 0xFFFFFFFF, true);
    Ref<FinGraphic> u2 = FinGraphic::fromRectangle(16, 16, 0xFFFFFFFF, true);
    EXPECT_NE(u1, u2);
    EXPECT_EQ(u1->key, "16x16:-11");
    EXPECT_EQ(u2->key, "16x16:-12");
    EXPECT_FALSE(u1->unique);
    // A copy shares nothing but the reload source.
    white->assetsKey = "assets/images/bullet.png";
    Ref<FinGraphic> copy = FinGraphic::fromGraphic(white, true);
    EXPECT_EQ(FinGraphic::fromGraphic(white), white);
    EXPECT_TRUE(copy->unique);
    EXPECT_NE(copy->bitmap, white->bitmap);
    EXPECT_EQ(copy->assetsKey, "assets/images/bullet.png");
    EXPECT_EQ(copy->key, "16x16:-13");
    EXPECT_EQ(FinG::bitmap->get("16x16:-13"), copy.get());
}

TEST_F(FinGraphics, BitmapsAndAssets) {
    auto bitmap = runtime::make<BitmapData>(4, 4, true, 0xFF00FF00u);
    Ref<FinGraphic> g = FinGraphic::fromBitmapData(bitmap, false, std::string("k"));
    g->assetsKey = "asset";
    EXPECT_EQ(FinGraphic::fromBitmapData(bitmap), g);
    Ref<FinGraphic> unique = FinGraphic::fromBitmapData(bitmap, true);
    EXPECT_EQ(unique->key, "k1");
    EXPECT_NE(unique->bitmap, bitmap);
    EXPECT_EQ(unique->assetsKey, "asset");
    // Caching off: a new uncached graphic every call.
    Ref<FinGraphic> loose = FinGraphic::fromBitmapData(bitmap, false, std::nullopt, false);
    EXPECT_FALSE(loose->key);
    EXPECT_NE(loose, FinGraphic::fromBitmapData(bitmap, false, std::nullopt, false));
    const size_t cached = FinG::bitmap->_cache.size();
    EXPECT_FALSE(FinGraphic::fromAssetKey("no/such/picture.png"));
    EXPECT_EQ(FinG::bitmap->_cache.size(), cached);
}

TEST_F(FinGraphics, UseCountsReleaseUnlessPersistent) {
    Ref<FinGraphic> kept = FinGraphic::fromRectangle(2, 2, 0xFF000000u);
    kept->persist = true;
    kept->incrementUseCount();
    kept->decrementUseCount();
    EXPECT_EQ(kept->useCount, 0);
    EXPECT_FALSE(kept->isDestroyed());
    EXPECT_EQ(FinG::bitmap->get("2x2:-16777216"), kept.get());

    Ref<FinGraphic> gone = FinGraphic::fromRectangle(3, 3, 0xFF000000u);
    Ref<BitmapData> pixels = gone->bitmap;
    gone->incrementUseCount();
    gone->decrementUseCount();
    EXPECT_TRUE(gone->isDestroyed());
    EXPECT_FALSE(FinG::bitmap->get("3x3:-16777216"));
    // Destroyed: the disposed bitmap and the sizes stay, the bookkeeping is gone.
    EXPECT_EQ(gone->bitmap, pixels);
    EXPECT_EQ(gone->width, 3);
    EXPECT_FALSE(gone->key);
    EXPECT_EQ(gone->get_imageFrame(), nullptr);
    EXPECT_TRUE(gone->getFramesCollections(finch::graphics::frames::frameCollectionType(FinFrameCollectionTypeIndex::IMAGE)).empty());
}

TEST_F(FinGraphics, CollectionKindsCompareByValue) {
    using finch::graphics::frames::frameCollectionTypeUSER;
    Ref<FinGraphic> g = FinGraphic::fromRectangle(10, 10, 0xFFFFFFFFu);
    auto& a = g->getFramesCollections(frameCollectionTypeUSER(runtime::Value("x")));
    auto& b = g->getFramesCollections(frameCollectionTypeUSER(runtime::Value("x")));
    auto& c = g->getFramesCollections(frameCollectionTypeUSER(runtime::Value("y")));
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    // A collection without kind is listed nowhere; one made without a graphic registers nothing.
    auto none = runtime::make<finch::graphics::frames::FinFramesCollection>(g);
    auto orphan = runtime::make<finch::graphics::frames::FinFramesCollection>(nullptr);
    EXPECT_EQ(g->frameCollections->size(), 2u);
}

TEST_F(FinGraphics, FrameMatrices) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(64, 32, 0xFFFFFFFFu);
    auto frame = runtime::make<FinFrame>(g);
    EXPECT_EQ(*frame->blitMatrix, (Six{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(*frame->tileMatrix, (Six{0, 0, 0, 0, 0, 0}));
    frame->set_frame(FinRect::fromPool(16, 8, 16, 8));
    EXPECT_EQ(four(*frame->uv), (Four{0.25, 0.25, 0.5, 0.5}));
    frame->offset->set(2, 3);
    frame->cacheFrameMatrix();
    EXPECT_EQ(*frame->blitMatrix, (Six{1, 0, 0, 1, -14, -5}));
    EXPECT_EQ(*frame->tileMatrix, (Six{1, 0, 0, 1, 2, 3}));

    auto turned = runtime::make<FinFrame>(g, 90);
    turned->set_frame(FinRect::fromPool(0, 0, 10, 20));
    turned->cacheFrameMatrix();
    EXPECT_EQ(*turned->blitMatrix, (Six{0, 1, -1, 0, 20, 0}));

    // prepareMatrix mirrors by the truncated width and undoes a stored flip.
    auto flipped = runtime::make<FinFrame>(g, 0, true);
    flipped->set_frame(FinRect::fromPool(0, 0, 10, 4));
    flipped->sourceSize->set(10.7, 4);
    flipped->cacheFrameMatrix();
    FinMatrix m;
    flipped->prepareMatrix(m, 0, true);
    EXPECT_EQ(six(m), (Six{1, 0, 0, 1, 0, 0}));
    flipped->prepareMatrix(m);
    EXPECT_EQ(six(m), (Six{-1, 0, 0, 1, 10, 0}));
}

TEST_F(FinGraphics, ClipAndCopy) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(100, 100, 0xFFFFFFFFu);
    auto frame = runtime::make<FinFrame>(g);
    frame->set_frame(FinRect::fromPool(20, 30, 16, 8));
    frame->sourceSize->set(20, 12);
    frame->offset->set(2, 3);
    frame->name = "f";
    frame->cacheFrameMatrix();
    struct Case {
        Four rect;
        int type;
        Four region;
        std::array<double, 2> offset;
    };
    const Case cases[] = {
        {{0, 0, 20, 12}, FinFrame::REGULAR, {20, 30, 16, 8}, {2, 3}},
        {{5, 4, 4, 5}, FinFrame::REGULAR, {23, 31, 4, 5}, {5, 4}},
        {{50, 50, 5, 5}, FinFrame::EMPTY, {0, 0, 0, 0}, {0, 0}},
        {{18, 0, 5, 5}, FinFrame::EMPTY, {0, 0, 0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect[0] << "," << c.rect[1]);
        FinRect rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        Ref<FinFrame> clipped = frame->clipTo(rect);
        EXPECT_EQ(clipped->type, c.type);
        EXPECT_EQ(four(*clipped->frame), c.region);
        EXPECT_EQ(clipped->offset->x, c.offset[0]);
        EXPECT_EQ(clipped->offset->y, c.offset[1]);
        EXPECT_EQ(four(rect), c.rect);
    }
    FinRect whole(0, 0, 20, 12);
    Ref<FinFrame> empty = frame->clipTo(*FinRect::fromPool(50, 50, 1, 1).get());
    Ref<FinFrame> emptier = empty->clipTo(whole);
    EXPECT_EQ(emptier->type, FinFrame::EMPTY);
    EXPECT_FALSE(emptier->frame);

    frame->duration = 0.5;
    Ref<FinFrame> copy = frame->copyTo();
    EXPECT_EQ(four(*copy->frame), (Four{20, 30, 16, 8}));
    EXPECT_EQ(copy->name, "f");
    EXPECT_EQ(copy->duration, 0);
    EXPECT_EQ(*copy->blitMatrix, *frame->blitMatrix);
}

TEST_F(FinGraphics, PaintCopiesTheRegion) {
    auto pixels = runtime::make<BitmapData>(4, 4, true, 0u);
    heron::geom::Rectangle r(2, 1, 1, 1);
    pixels->fillRect(&r, 0xFFFF0000u);
    Ref<FinGraphic> g = FinGraphic::fromBitmapData(pixels);
    auto frame = runtime::make<FinFrame>(g);
    frame->set_frame(FinRect::fromPool(2, 0, 2, 2));
    frame->sourceSize->set(3.9, 2);
    frame->offset->set(1, 0);
    frame->cacheFrameMatrix();
    Ref<BitmapData> out = frame->paint();
    ASSERT_EQ(out->width, 3);
    EXPECT_EQ(out->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(out->getPixel32(0, 1), 0u);
    Ref<BitmapData> turned = frame->paintRotatedAndFlipped(nullptr, nullptr, 90);
    EXPECT_EQ(turned->width, 2);
    EXPECT_EQ(turned->height, 3);
}

TEST_F(FinGraphics, ImageFramesAreFoundAgain) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(64, 32, 0xFFFFFFFFu);
    Ref<FinImageFrame> whole = FinImageFrame::fromGraphic(g);
    EXPECT_EQ(FinImageFrame::fromGraphic(g), whole);
    EXPECT_EQ(g->get_imageFrame(), whole.get());
    EXPECT_EQ(four(*whole->get_frame()->frame), (Four{0, 0, 64, 32}));
    Ref<FinImageFrame> part = FinImageFrame::fromGraphic(g, FinRect::fromPool(0, 0, 16, 16));
    EXPECT_EQ(FinImageFrame::fromRectangle(runtime::Value(g), FinRect::fromPool(0, 0, 16.00000001, 16)), part);
    // A zero width is widened only after the lookup: every such request cuts anew.
    Ref<FinRect> open = FinRect::fromPool(8, 0, 0, 0);
    Ref<FinImageFrame> a = FinImageFrame::fromGraphic(g, open);
    EXPECT_EQ(four(*open), (Four{8, 0, 56, 32}));
    EXPECT_NE(FinImageFrame::fromGraphic(g, FinRect::fromPool(8, 0, 0, 0)), a);
    // A border tells collections apart.
    auto border = FinBasePoint::fromPool(1, 1);
    EXPECT_FALSE(FinImageFrame::findFrame(*g, *FinRect::fromPool(0, 0, 64, 32), border));
}

TEST_F(FinGraphics, TileGrids) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(64, 32, 0xFFFFFFFFu);
    Ref<FinTileFrames> grid = FinTileFrames::fromGraphic(g, FinBasePoint::fromPool(16, 16));
    EXPECT_EQ(grid->numRows, 2);
    EXPECT_EQ(grid->numCols, 4);
    EXPECT_EQ(four(*(*grid->frames)[5]->frame), (Four{16, 16, 16, 16}));
    Ref<FinBasePoint> again = FinBasePoint::fromPool(16, 16);
    EXPECT_EQ(FinTileFrames::fromGraphic(g, again), grid);
    EXPECT_FALSE(again->_inPool);

    Ref<FinTileFrames> spaced = FinTileFrames::fromGraphic(g, FinBasePoint::fromPool(16, 16), nullptr,
                                                           FinBasePoint::fromPool(2, 2));
    EXPECT_EQ(spaced->numCols, 3);
    EXPECT_EQ(spaced->numRows, 1);

    Ref<FinBasePoint> odd = FinBasePoint::fromPool(16.7, 16.2);
    Ref<FinTileFrames> floored = FinTileFrames::fromGraphic(g, odd, FinRect::fromPool(8, 0, 0, 0));
    EXPECT_EQ(odd->x, 16);
    EXPECT_EQ(odd->y, 16);
    EXPECT_EQ(four(*floored->region), (Four{8, 0, 56, 32}));
    EXPECT_EQ(floored->numCols, 3);

    Ref<FinTileFrames> dot = FinTileFrames::fromGraphic(g, FinBasePoint::fromPool(0, 0));
    ASSERT_EQ(dot->frames->size(), 1u);
    EXPECT_EQ(four(*(*dot->frames)[0]->frame), (Four{0, 0, 0, 0}));
    // Never cut: equal to nothing.
    auto blank = runtime::make<FinTileFrames>(g);
    EXPECT_FALSE(blank->equals(*FinBasePoint::fromPool(16, 16)));
}

// A tile that is not 0 wide needs a positive step to the next one; without it there is no grid to
// count, and nothing is cut or registered. Overlapping tiles still step forwards and are cut.
TEST_F(FinGraphics, TileGridsWithoutAForwardStepAreRefused) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(64, 32, 0xFFFFFFFFu);
    const auto& tiles =
        g->getFramesCollections(finch::graphics::frames::frameCollectionType(FinFrameCollectionTypeIndex::TILES));
    struct Case {
        const char* name;
        double w, h, spaceX, spaceY;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case refused[] = {
        {"width spaced back to 0", 16, 16, -16, 0}, {"height spaced back to 0", 16, 16, 0, -16},
        {"step backwards", 16, 16, -20, 0},         {"negative width", -16, 16, 0, 0},
        {"negative height", 16, -0.5, 0, 0},        {"NaN width", nan, 16, 0, 0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(static_cast<void>(FinTileFrames::fromGraphic(g, FinBasePoint::fromPool(c.w, c.h), nullptr,
                                                                  FinBasePoint::fromPool(c.spaceX, c.spaceY))),
                     runtime::Exception);
        EXPECT_TRUE(tiles.empty());
    }
    Ref<FinTileFrames> overlapping =
        FinTileFrames::fromGraphic(g, FinBasePoint::fromPool(16, 16), nullptr, FinBasePoint::fromPool(-8, 0));
    EXPECT_EQ(overlapping->numCols, 7);
    EXPECT_EQ(four(*(*overlapping->frames)[6]->frame), (Four{48, 0, 16, 16}));
}

// A frame is cut for every tile and every row is walked: a region by name meets the object limit
// in its rows and its columns, each on its own, so rows past it are refused even with no columns.
TEST_F(FinGraphics, TileGridsMeetTheObjectLimitInRowsAndColumns) {
    using runtime::Value;
    Ref<FinGraphic> g = FinGraphic::fromRectangle(64, 32, 0xFFFFFFFFu);
    const auto& tiles =
        g->getFramesCollections(finch::graphics::frames::frameCollectionType(FinFrameCollectionTypeIndex::TILES));
    const Value fromGraphic = runtime::ClassInfo::forName("finch.graphics.frames.FinTileFrames")->getStatic("fromGraphic");
    const struct {
        const char* name;
        double x, y, width, height;
    } refused[] = {
        {"rows past the limit, columns below none", 0, 0, -5, 1e9},
        {"columns past the limit, rows below none", 0, 0, 1e9, -5},
        {"tiles past the limit", 0, 0, 300, 300},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const Value args[] = {Value(g), Value(FinBasePoint::fromPool(1, 1)), Value(FinRect::fromPool(c.x, c.y, c.width, c.height))};
        EXPECT_THROW((void)fromGraphic.call(args), runtime::Exception);
        EXPECT_TRUE(tiles.empty());
    }
    const Value args[] = {Value(g), Value(FinBasePoint::fromPool(1, 1)), Value(FinRect::fromPool(0, 0, 16, 8))};
    EXPECT_EQ(fromGraphic.call(args).as<FinTileFrames>()->frames->size(), 128u);
}

// The collections' factories and lookups by name answer what the calls in C++ answer; the
// arguments those calls take as references are refused when null.
TEST_F(FinGraphics, FrameCollectionsByName) {
    using runtime::Value;
    const runtime::ClassInfo& image = *runtime::ClassInfo::forName("finch.graphics.frames.FinImageFrame");
    const runtime::ClassInfo& tiles = *runtime::ClassInfo::forName("finch.graphics.frames.FinTileFrames");
    const auto call = [](const runtime::ClassInfo& c, const char* name, std::vector<Value> args) {
        return c.getStatic(name).call(args);
    };
    Ref<FinGraphic> g = FinGraphic::fromRectangle(64, 32, 0xFFFFFFFFu);
    const Value whole = call(image, "fromGraphic", {Value(g)});
    EXPECT_EQ(whole.asObject().get(), FinImageFrame::fromGraphic(g).get());
    EXPECT_EQ(call(image, "findFrame", {Value(g), Value(FinRect::fromPool(0, 0, 64, 32))}), whole);
    const Value part = call(image, "fromRectangle", {Value(g), Value(FinRect::fromPool(0, 0, 16, 16))});
    EXPECT_EQ(four(*part.as<FinImageFrame>()->get_frame()->frame), (Four{0, 0, 16, 16}));
    EXPECT_EQ(image.getProperty(*part.asObject(), "frame").asObject().get(), part.as<FinImageFrame>()->get_frame());
    const auto fields = image.instanceFields();
    EXPECT_NE(std::find(fields.begin(), fields.end(), "frame"), fields.end());
    Ref<runtime::Object> made = image.create(std::vector<Value>{Value(g), Value(FinBasePoint::fromPool(1, 1))});
    EXPECT_EQ(dynamic_cast<FinImageFrame&>(*made).parent, g);
    EXPECT_EQ(made->getClass(), &image);

    const Value grid = call(tiles, "fromGraphic", {Value(g), Value(FinBasePoint::fromPool(16, 16))});
    EXPECT_EQ(grid.as<FinTileFrames>()->numCols, 4);
    EXPECT_EQ(call(tiles, "findFrame", {Value(g), Value(FinBasePoint::fromPool(16, 16))}), grid);
    const Value size = Value(FinBasePoint::fromPool(16, 16));
    const Value spacing = Value(FinBasePoint::fromPool(1, 0));
    const Value equals = tiles.method(*grid.asObject(), "equals");
    EXPECT_TRUE(equals.call(std::vector<Value>{size}).toBool());
    EXPECT_FALSE(equals.call(std::vector<Value>{size, Value(), Value(), spacing}).toBool());

    struct Case {
        const runtime::ClassInfo* c;
        const char* name;
        std::vector<Value> args;
    };
    const Case refused[] = {
        {&image, "findFrame", {Value(), Value(FinRect::fromPool(0, 0, 1, 1))}},
        {&image, "findFrame", {Value(g)}},
        {&tiles, "findFrame", {Value(g)}},
        {&tiles, "fromGraphic", {Value(), size}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(call(*c.c, c.name, c.args), runtime::Exception);
    }
    EXPECT_THROW(equals.call(), runtime::Exception);
}

TEST_F(FinGraphics, SpriteSheetFramesAreClamped) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(100, 100, 0xFFFFFFFFu);
    auto collection = runtime::make<finch::graphics::frames::FinFramesCollection>(
        g, finch::graphics::frames::frameCollectionType(FinFrameCollectionTypeIndex::ATLAS));
    auto& c = *collection;
    Ref<FinFrame> f = c.addSpriteSheetFrame(*FinRect::fromPool(-5, 10, 20, 20));
    EXPECT_EQ(four(*f->frame), (Four{0, 10, 15, 20}));
    EXPECT_EQ(f->sourceSize->x, 15);
    Ref<FinFrame> flat = c.addSpriteSheetFrame(*FinRect::fromPool(100, 0, 10, 10));
    EXPECT_EQ(flat->frame->width, 0);
    EXPECT_EQ(c.frames->size(), 2u);
    // Names: the first frame of a name stays unless overwritten.
    auto n1 = runtime::make<FinFrame>(g);
    n1->set_frame(FinRect::fromPool(0, 0, 1, 1));
    n1->name = "n";
    auto n2 = n1->copyTo();
    EXPECT_EQ(c.pushFrame(n1), n1);
    EXPECT_EQ(c.pushFrame(n2), n1);
    EXPECT_EQ(c.frames->size(), 3u);
    EXPECT_EQ(c.pushFrame(n2, true), n2);
    EXPECT_EQ(c.frames->size(), 4u);
    EXPECT_EQ(c.framesByName->at("n"), n2);
    auto border = FinBasePoint::fromPool(1, 1);
    runtime::make<finch::graphics::frames::FinFramesCollection>(g, nullptr, border)->destroy();
    EXPECT_TRUE(border->_inPool);
}

TEST_F(FinGraphics, ShaderBindsItsParameters) {
    finch::graphics::tile::FinGraphicsShader shader;
    EXPECT_TRUE(shader.alpha);
    EXPECT_TRUE(shader.colorMultiplier);
    EXPECT_TRUE(shader.colorOffset);
    EXPECT_TRUE(shader.hasColorTransform);
    EXPECT_TRUE(shader.hasTransform);
    EXPECT_TRUE(shader.bitmap);
    EXPECT_FALSE(shader.alpha->isUniform_);
    EXPECT_TRUE(shader.hasTransform->isUniform_);
}

// The framework's root on the stage of a hardware window, where the cache knows the GPU's largest
// texture.
class GraphicsOnGL : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        app->removeModule(stage.get());
        window = openWindow(64, 64, true);
        ASSERT_TRUE(window->context && window->context->gl);
        stage = attachStage(window);
        stage->addChild(heron::Lib::get_current());
        FinG::bitmap->reset();
    }
    void TearDown() override {
        FinG::bitmap->reset();
        StageFixture::TearDown();
    }
};

// A graphic wider or taller than the GPU's largest texture is made and cached all the same, with
// a warning naming both sizes. This machine's limit is the largest bitmap there can be, so the
// GPU reports a smaller one here.
TEST_F(GraphicsOnGL, BeyondTheLargestTextureWarnsAndIsMadeAllTheSame) {
    using CFFI = wren::_internal::backend::native::NativeCFFI;
    ASSERT_GT(FinG::bitmap->get_maxTextureSize(), 0);
    static const auto saved = CFFI::wren_gl_get_integer;
    struct SmallGpu {
        SmallGpu() {
            CFFI::wren_gl_get_integer = [](int32_t pname) { return pname == 0x0D33 ? 64 : saved(pname); };
        }
        ~SmallGpu() { CFFI::wren_gl_get_integer = saved; }
        SmallGpu(const SmallGpu&) = delete;
        SmallGpu& operator=(const SmallGpu&) = delete;
    } smallGpu;
    ASSERT_EQ(FinG::bitmap->get_maxTextureSize(), 64);

    testsupport::LogCapture warnings;
    Ref<FinGraphic> fits = FinGraphic::fromRectangle(64, 64, 0xFFFFFFFFu);
    EXPECT_TRUE(warnings.texts.empty());
    for (const auto& [w, h] : {std::pair{65, 1}, std::pair{2, 66}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        warnings.texts.clear();
        Ref<FinGraphic> big = FinGraphic::fromRectangle(w, h, 0xFF00FF00u);
        ASSERT_TRUE(big);
        EXPECT_EQ(big->width, w);
        EXPECT_EQ(big->height, h);
        EXPECT_EQ(FinG::bitmap->get(*big->key), big.get());
        EXPECT_EQ(warnings.texts, std::vector<std::string>{"Graphic dimensions (" + std::to_string(w) + "x" +
                                                           std::to_string(h) +
                                                           ") exceed the maximum allowed size (64x64), which may "
                                                           "cause rendering issues."});
    }
}

}  // namespace
