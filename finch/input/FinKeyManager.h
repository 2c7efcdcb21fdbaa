// Keeps one state record per key code, fed by the stage's "keyDown" and "keyUp" and advanced once
// per update step; answers queries for one code, for any key, for no key and for lists of codes.
// The keyboard is its one concrete kind.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "finch/input/FinBaseKeyList.h"
#include "finch/input/FinInput.h"
#include "finch/input/IFinInputManager.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/KeyboardEvent.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace heron::display {
class Stage;
}

namespace finch::input {

class FinKeyManager : public runtime::Object, public IFinInputManager {
    RUNTIME_CLASS(FinKeyManager);

    using KeyListMaker = std::function<runtime::Ref<FinBaseKeyList>(int32_t, FinKeyManager*)>;

    explicit FinKeyManager(const KeyListMaker& createKeyList);
    ~FinKeyManager() override;

    void update() override;
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    void destroy() override;

    [[nodiscard]] bool checkStatus(const runtime::Value& key, int32_t status) const;
    [[nodiscard]] bool checkStatus(int32_t key, int32_t status) const;
    [[nodiscard]] bool checkStatusUnsafe(int32_t key, int32_t status) const;
    [[nodiscard]] bool checkKeyArrayState(const std::vector<runtime::Value>* keys, int32_t state) const;
    [[nodiscard]] bool checkKeyArrayState(const std::vector<int32_t>& keys, int32_t state) const;
    void handlePreventDefaultKeys(int32_t keyCode, heron::events::Event& event);

    virtual void onKeyUp(heron::events::Event& event);
    virtual void onKeyDown(heron::events::Event& event);
    [[nodiscard]] virtual int32_t resolveKeyCode(heron::events::KeyboardEvent& event);

    bool enabled = true;
    std::vector<runtime::Value> preventDefaultKeys;
    runtime::Ref<FinBaseKeyList> pressed;
    runtime::Ref<FinBaseKeyList> justPressed;
    runtime::Ref<FinBaseKeyList> released;
    runtime::Ref<FinBaseKeyList> justReleased;
    // Null after destroy.
    runtime::Nullable<std::vector<runtime::Ref<FinInput>>> _keyListArray;
    runtime::Nullable<std::unordered_map<int32_t, runtime::Ref<FinInput>>> _keyListMap;

protected:
    // The record of `code`, or null.
    [[nodiscard]] FinInput* find_(int32_t code) const;

private:
    void onKey_(heron::events::Event& event, bool down);
    void removeListeners_();
    heron::events::EventListener keyDown_;
    heron::events::EventListener keyUp_;
    runtime::Weak<heron::display::Stage> stage_;
};

}  // namespace finch::input
