// The software renderer's reference scene, shared by its golden-image test and its frame
// benchmark: on a 120 x 100 stage, a gradient rectangle with a stroke, a radial gradient circle
// with a stroke, a 9-slice frame stretched to twice its width, a tile map, a striped sprite masked
// by a circle, and a batch of rotated bitmap quads.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "heron/_Vector/FloatVector.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace testsupport {

struct SoftwareScene {
    static constexpr int32_t kWidth = 120;
    static constexpr int32_t kHeight = 100;

    // A gradient fill as the drawing calls record it: the box's matrix maps the gradient's
    // -819.2..819.2 span onto the box.
    static void gradientFill(heron::display::Graphics& g, int32_t type, std::vector<int32_t> colors,
                             std::vector<double> alphas, std::vector<int32_t> ratios, double x, double y, double w,
                             double h) {
        auto box = runtime::make<heron::geom::Matrix>(w / 1638.4, 0, 0, h / 1638.4, x + w / 2, y + h / 2);
        g.__commands->beginGradientFill(runtime::Value(type),
                                        std::make_shared<const std::vector<int32_t>>(std::move(colors)),
                                        std::make_shared<const std::vector<double>>(std::move(alphas)),
                                        std::make_shared<const std::vector<int32_t>>(std::move(ratios)),
                                        runtime::Value(box), runtime::Value(), runtime::Value(), 0);
        g.__visible = true;
    }

    // Four coloured 8 x 8 squares side by side: the tiles and the quads draw from it.
    static runtime::Ref<heron::display::BitmapData> sheet() {
        auto bitmap = runtime::make<heron::display::BitmapData>(32, 8, true, 0u);
        const uint32_t colors[] = {0xFFE04040, 0xFF40C040, 0xFF4060E0, 0xFFE0C020};
        for (int32_t k = 0; k < 4; ++k) {
            auto r = runtime::make<heron::geom::Rectangle>(k * 8, 0, 8, 8);
            bitmap->fillRect(r.get(), colors[k]);
        }
        return bitmap;
    }

    static void build(heron::display::Stage& stage) {
        using namespace heron::display;
        using runtime::make;

        auto gradient = make<Shape>();
        {
            Graphics& g = gradient->get_graphics();
            g.lineStyle(2, 0x202020);
            gradientFill(g, 0, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, 4, 4, 50, 28);
            g.drawRect(4, 4, 50, 28);
            g.endFill();
        }
        stage.addChild(gradient.get());

        auto circle = make<Shape>();
        {
            Graphics& g = circle->get_graphics();
            g.lineStyle(3, 0x008000, 0.8);
            gradientFill(g, 1, {0xFFFFFF, 0xFFA000, 0x800000}, {1, 1, 1}, {0, 128, 255}, 66, 2, 32, 32);
            g.drawCircle(82, 18, 15);
            g.endFill();
        }
        stage.addChild(circle.get());

        // A 20 x 16 frame: a dark 4-unit border around a light centre, stretched to 40 wide.
        auto frame = make<Sprite>();
        {
            Graphics& g = frame->get_graphics();
            g.beginFill(0x303060);
            g.drawRect(0, 0, 20, 16);
            g.beginFill(0xC0C0F0);
            g.drawRect(4, 4, 12, 8);
            g.endFill();
            frame->__scale9Grid = make<heron::geom::Rectangle>(4, 4, 12, 8);
            frame->set_x(4);
            frame->set_y(40);
            frame->set_scaleX(2);
        }
        stage.addChild(frame.get());

        auto tileset = make<Tileset>(sheet());
        for (int32_t k = 0; k < 4; ++k) {
            auto r = make<heron::geom::Rectangle>(k * 8, 0, 8, 8);
            tileset->addRect(r.get());
        }
        auto tilemap = make<Tilemap>(36, 20, tileset, false);
        for (int32_t k = 0; k < 8; ++k) {
            auto tile = make<Tile>(k % 4, (k % 4) * 9, (k / 4) * 10);
            if (k == 5) tile->set_alpha(0.5);
            tilemap->__group->addTile_(tile);
        }
        tilemap->set_x(52);
        tilemap->set_y(40);
        stage.addChild(tilemap.get());

        auto striped = make<Sprite>();
        {
            Graphics& g = striped->get_graphics();
            for (int32_t k = 0; k < 6; ++k) {
                g.beginFill(k % 2 ? 0xF0F020 : 0x2020A0);
                g.drawRect(k * 5, 0, 5, 30);
            }
            g.endFill();
            striped->set_x(4);
            striped->set_y(64);
        }
        auto mask = make<Shape>();
        mask->get_graphics().beginFill(0);
        mask->get_graphics().drawCircle(19, 79, 13);
        stage.addChild(striped.get());
        stage.addChild(mask.get());
        striped->set_mask(mask.get());

        // Four quads of the sheet, each turned by its own matrix.
        auto quads = make<Shape>();
        {
            Graphics& g = quads->get_graphics();
            g.__commands->beginBitmapFill(runtime::Value(sheet()), runtime::Value(), false, false);
            auto rects = make<heron::_Vector::FloatVector>();
            auto transforms = make<heron::_Vector::FloatVector>();
            for (int32_t k = 0; k < 4; ++k) {
                for (double v : {k * 8.0, 0.0, 8.0, 8.0}) rects->push(v);
                const double angle = k * 0.4;
                for (double v : {std::cos(angle) * 1.5, std::sin(angle) * 1.5, -std::sin(angle) * 1.5,
                                 std::cos(angle) * 1.5, 50.0 + k * 16, 70.0})
                    transforms->push(v);
            }
            g.drawQuads(rects, nullptr, transforms);
            g.endFill();
        }
        stage.addChild(quads.get());
    }
};

}  // namespace testsupport
