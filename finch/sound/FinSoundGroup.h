// A list of framework sounds that share one volume: every member multiplies its own volume by the
// group's, and a sound belongs to at most one group.
#pragma once

#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::sound {

class FinSound;

class FinSoundGroup : public runtime::Object {
    RUNTIME_CLASS(FinSoundGroup);

    explicit FinSoundGroup(double volume = 1) : volume(volume) {}

    // False when the sound is already a member; a sound of another group moves here.
    bool add(const runtime::Ref<FinSound>& sound);
    bool remove(const runtime::Ref<FinSound>& sound);
    // Not limited: above 1 raises the members above their own volume.
    double set_volume(double value);

    std::vector<runtime::Ref<FinSound>> sounds;
    double volume = 1;
};

}  // namespace finch::sound
