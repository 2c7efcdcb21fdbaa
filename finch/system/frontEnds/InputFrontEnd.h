// The registry of input managers. The game object updates them in registration order on every
// step, passes focus changes on to them, and resets them on game resets and state switches,
// without knowing what kinds of input exist. Null is refused: nothing that walks the list tests
// its entries.
#pragma once

#include <vector>

#include "finch/input/IFinInputManager.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::system::frontEnds {

class InputFrontEnd : public runtime::Object {
    RUNTIME_CLASS(InputFrontEnd);

    // A listed manager: the object that keeps it alive and its manager side.
    struct Entry {
        runtime::Ref<runtime::Object> object;
        input::IFinInputManager* manager = nullptr;
    };

    InputFrontEnd() = default;

    // Appends `input` unless this very object is listed already.
    template <class T>
    T* addInput(const runtime::Ref<T>& input) {
        add_(input, input.get());
        return input.get();
    }
    // Appends `input` unless a manager of the same class is listed; returns `input` either way.
    template <class T>
    T* addUniqueType(const runtime::Ref<T>& input) {
        addUniqueType_(input, input.get());
        return input.get();
    }
    // Puts `newInput` at the index of `oldInput`, destroying `oldInput` first when asked; null
    // and no change when `oldInput` is not listed.
    template <class T>
    T* replace(const T* oldInput, const runtime::Ref<T>& newInput, bool destroyOld = false) {
        return replace_(oldInput, newInput, newInput.get(), destroyOld) ? newInput.get() : nullptr;
    }

    void reset();
    void onStateSwitch();
    void update();
    void onFocus();
    void onFocusLost();

    // Reflection's side: an object that is not an input manager, or null, is refused.
    runtime::Ref<runtime::Object> addInputObject(const runtime::Ref<runtime::Object>& input);
    runtime::Ref<runtime::Object> addUniqueTypeObject(const runtime::Ref<runtime::Object>& input);
    runtime::Ref<runtime::Object> replaceObject(const runtime::Ref<runtime::Object>& oldInput,
                                                const runtime::Ref<runtime::Object>& newInput, bool destroyOld);
    // The whole list in one write: nothing changes unless every object is an input manager.
    void setList(const std::vector<runtime::Ref<runtime::Object>>& objects);

    std::vector<Entry> list;
    bool resetOnStateSwitch = true;

private:
    void add_(const runtime::Ref<runtime::Object>& object, input::IFinInputManager* manager);
    void addUniqueType_(const runtime::Ref<runtime::Object>& object, input::IFinInputManager* manager);
    bool replace_(const input::IFinInputManager* oldInput, const runtime::Ref<runtime::Object>& object, input::IFinInputManager* manager,
                  bool destroyOld);
};

}  // namespace finch::system::frontEnds
