// The play state's explosion and the damage mask's copy into the full picture.
#include <algorithm>
#include <cmath>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/effects/particles/FinTypedEmitter.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/math/FinRect.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/tweens/FinTween.h"
#include "finch/tweens/misc/VarTween.h"
#include "finch/util/FinSpriteUtil.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "kite/geom/AABB.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/space/Space.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "source/AssetPaths.h"
#include "source/play/Actor.h"
#include "source/play/PlayState.h"
#include "source/play/Shockwave.h"
#include "source/play/Terrain.h"
#include "runtime/Exception.h"

namespace play {

namespace {

constexpr uint32_t kCraterColour = 0xFF000000;
constexpr double kShakeIntensity = 0.02;
constexpr double kShakeDuration = 0.2;
constexpr double kFlashAlpha = 0.3;
constexpr double kFlashDuration = 0.1;
constexpr double kImpulse = 500;
constexpr double kDustInset = 0.5;
constexpr double kDustSize = 1.5;
constexpr int32_t kDustCount = 10;

// Red and alpha as the display layer numbers its channels.
constexpr int32_t kRedChannel = 1;
constexpr int32_t kAlphaChannel = 8;

}  // namespace

void PlayState::explosion(double x, double y, double radius) {
    if (!flashSprite) runtime::throwNullReference();
    using finch::FinG;
    static const runtime::Value sound(AssetPaths::SOUND_EXPLOSION);
    FinG::sound->play(sound);
    FinG::camera->shake(kShakeIntensity, kShakeDuration);

    flashSprite->set_alpha(kFlashAlpha);
    flashSprite->set_visible(true);
    if (!flashTo_) {
        flashTo_ = runtime::make<runtime::DynamicObject>();
        flashTo_->set("alpha", runtime::Value(0));
    }
    finch::tweens::FinTween::tween(runtime::Value(flashSprite), runtime::Value(flashTo_), kFlashDuration);

    const auto wave = runtime::cast<Shockwave>(shockwaveGroup->recycle(&Shockwave::classInfo(), [this] {
        if (shockwaveReserve_.empty()) return runtime::Ref<finch::FinBasic>(runtime::make<Shockwave>());
        runtime::Ref<finch::FinBasic> fresh = std::move(shockwaveReserve_.back());
        shockwaveReserve_.pop_back();
        return fresh;
    }));
    wave->reset(x, y);
    wave->start(radius);

    if (dustParticles) {
        dustParticles->x = x - radius * kDustInset;
        dustParticles->y = y - radius * kDustInset;
        dustParticles->width = radius * kDustSize;
        dustParticles->height = radius * kDustSize;
        dustParticles->start(true, 0, kDustCount);
    }

    finch::util::FinSpriteUtil::drawCircle(*damageMask, x, y, radius, kCraterColour);
    finch::util::FinSpriteUtil::drawCircle(*terrain->sprite, x, y, radius, kCraterColour);
    if (!craterBox_) craterBox_ = runtime::make<kite::geom::AABB>();
    // The far corner as a box of that place and size has it: the near one plus the size.
    craterBox_->set_x(x - radius);
    craterBox_->set_y(y - radius);
    const auto far = craterBox_->get_max();
    far->set_x((x - radius) + 2 * radius);
    far->set_y((y - radius) + 2 * radius);
    terrain->invalidate(craterBox_.get());
    // Only the disc's box changed, its smoothed edge included: the rest of the full picture is
    // neither copied again nor uploaded again.
    const double left = std::floor(x - radius) - 1;
    const double top = std::floor(y - radius) - 1;
    copyDamage_(left, top, std::ceil(x + radius) + 2 - left, std::ceil(y + radius) + 2 - top);

    const auto& space = finch::addons::kite::FinKiteSpace::space;
    if (!space) return;
    const auto hit = space->bodiesInCircle(kite::geom::Vec2::get(x, y, true).get(), radius, false, actorFilter.get());
    const auto it = hit->iterator();
    while (it->hasNext()) {
        const auto body = it->next();
        const auto position = body->get_position();
        const double dx = x - position->get_x();
        const double dy = y - position->get_y();
        const double k = 1 - std::min(std::sqrt(dx * dx + dy * dy) / (2 * radius), 1.0);
        // Away from the centre, through the body's position; a body at the centre goes to -x.
        const double away = (dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx)) + M_PI;
        body->applyImpulse(kite::geom::Vec2::get(std::cos(away) * kImpulse * k, std::sin(away) * kImpulse * k, true).get(),
                           kite::geom::Vec2::get(x, y, true).get(), false);
        // Only actor bodies pass the filter, each with its place in `actors`; a body without a
        // valid one is no actor of this stage and is left unhurt.
        const runtime::Value index = body->get_userData().field("index");
        const int32_t at = index.toInt32();
        if (index.isNumber() && at >= 0 && static_cast<size_t>(at) < actors.size()) actors[static_cast<size_t>(at)]->hurt(k);
    }
}

void PlayState::updateDamageMask() {
    copyDamage_(0, 0, fullSpr->get_width(), fullSpr->get_height());
}

void PlayState::copyDamage_(double x, double y, double width, double height) {
    fullSpr->drawFrame();
    damageMask->drawFrame();
    heron::display::BitmapData* full = fullSpr->get_pixels();
    heron::display::BitmapData* mask = damageMask->get_pixels();
    if (!full || !mask) return;
    // Clipped to the picture by hand: the copy places the rectangle's clipped part at the point.
    const double left = std::max(x, 0.0), top = std::max(y, 0.0);
    const double right = std::min(x + width, fullSpr->get_width()), bottom = std::min(y + height, fullSpr->get_height());
    if (right <= left || bottom <= top) return;
    if (!damageRect_) damageRect_ = runtime::make<heron::geom::Rectangle>();
    if (!damagePoint_) damagePoint_ = runtime::make<heron::geom::Point>();
    damageRect_->setTo(left, top, right - left, bottom - top);
    damagePoint_->setTo(left, top);
    full->copyChannel(*mask, *damageRect_, *damagePoint_, kRedChannel, kAlphaChannel);
    if (holesRight_ <= holesLeft_ || holesBottom_ <= holesTop_) {
        holesLeft_ = left;
        holesTop_ = top;
        holesRight_ = right;
        holesBottom_ = bottom;
    } else {
        holesLeft_ = std::min(holesLeft_, left);
        holesTop_ = std::min(holesTop_, top);
        holesRight_ = std::max(holesRight_, right);
        holesBottom_ = std::max(holesBottom_, bottom);
    }
    clipEmptyToHoles_();
}

void PlayState::clipEmptyToHoles_() {
    if (!emptySpr) return;
    // Both pictures lie at (0, 0) under the same camera, so a picture pixel is the same screen
    // pixel in both; one pixel more on each side covers a smoothed sample of a hole's edge.
    const bool none = holesRight_ <= holesLeft_ || holesBottom_ <= holesTop_;
    const double left = none ? 0 : std::floor(holesLeft_) - 1;
    const double top = none ? 0 : std::floor(holesTop_) - 1;
    const double right = none ? 0 : std::ceil(holesRight_) + 1;
    const double bottom = none ? 0 : std::ceil(holesBottom_) + 1;
    if (!holesClip_) holesClip_ = runtime::make<finch::math::FinRect>();
    holesClip_->x = left;
    holesClip_->y = top;
    holesClip_->width = right - left;
    holesClip_->height = bottom - top;
    emptySpr->set_clipRect(holesClip_);
}

}  // namespace play
