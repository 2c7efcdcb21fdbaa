// The screen shown from start-up until the game's first frame: a grey background, "LOADING...",
// the percentage, and two pictures of one scene laid on top of each other between them (scaled
// down where the texts leave less room), the front one masked by a strip that slides down as the
// percentage grows. The framework base times it (one second
// at least) and calls `create`, `update` and `destroy`.
#pragma once

#include "finch/system/FinBasePreloader.h"
#include "heron/display/Bitmap.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/text/TextField.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "source/Main.h"

class Preloader : public finch::system::FinBasePreloader {
    RUNTIME_CLASS(Preloader);

    Preloader();

    // Lays the screen out once, for the stage's size at that moment.
    void create() override;
    void destroy() override;
    // `percent` from 0 to 1.
    void update(double percent) override;

    runtime::Ref<heron::display::Sprite> buffer;
    runtime::Ref<heron::display::Shape> bg;
    runtime::Ref<heron::text::TextField> loadingText;
    runtime::Ref<heron::text::TextField> progressText;
    runtime::Ref<heron::display::Bitmap> bmpA;
    runtime::Ref<heron::display::Bitmap> bmpB;
    runtime::Ref<heron::display::Shape> stripMask;
    double maskStart = 0;
    // Until `create` places the pictures: the game's height above the top.
    double maskEnd = -Main::HEIGHT;
};
