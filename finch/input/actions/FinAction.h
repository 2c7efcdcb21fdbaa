// A named, device-independent control (jump, fire): a list of bound inputs asked at most once per
// frame whether any of them fires. The first `check` of a frame updates and checks every live
// input and caches the answer under the frame's tick count; later checks in that frame, also in
// a second update step, answer from the cache.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finch/input/actions/FinActionInput.h"
#include "finch/input/actions/FinInputType.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::input::actions {

class FinAction : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinAction);

    FinAction(FinInputType type, std::string name) : type(type), name(std::move(name)) { inputs.emplace(); }

    // Appends the input unless this very object is bound already; a list dropped by `destroy`
    // is made anew.
    FinAction* addGenericInput(const runtime::Ref<FinActionInput>& input);
    [[nodiscard]] bool checkExists(const FinActionInput* input) const;

    [[nodiscard]] virtual bool check();
    virtual void update() { (void)check(); }
    void destroy() override;

    FinInputType type;
    std::string name;
    bool triggered = false;
    // Null after destroy.
    runtime::Nullable<std::vector<runtime::Ref<FinActionInput>>> inputs;
    runtime::Nullable<double> _x;
    runtime::Nullable<double> _y;
    int32_t _timestamp = 0;
};

class FinActionDigital : public FinAction {
    RUNTIME_CLASS(FinActionDigital);

    using Callback = runtime::Function<void(runtime::Ref<FinActionDigital>)>;

    explicit FinActionDigital(const std::optional<std::string>& name = std::nullopt, Callback callback = nullptr)
        : FinAction(FinInputType::DIGITAL, name.value_or(std::string())), callback(std::move(callback)) {}

    FinActionDigital* add(const runtime::Ref<FinActionInputDigital>& input) {
        addGenericInput(input);
        return this;
    }
    FinActionDigital* addKey(int32_t key, int32_t trigger);
    FinActionDigital* addGamepad(int32_t inputID, int32_t trigger, int32_t gamepadID = -2);

    // Runs the callback on every true answer, cached ones included.
    [[nodiscard]] bool check() override;
    void destroy() override;

    Callback callback;
};

class FinActionAnalog : public FinAction {
    RUNTIME_CLASS(FinActionAnalog);

    using Callback = runtime::Function<void(runtime::Ref<FinActionAnalog>)>;

    explicit FinActionAnalog(const std::optional<std::string>& name = std::nullopt, Callback callback = nullptr)
        : FinAction(FinInputType::ANALOG, name.value_or(std::string())), callback(std::move(callback)) {}

    [[nodiscard]] bool check() override;
    void update() override {
        _x.reset();
        _y.reset();
        (void)check();
    }
    void destroy() override;

    Callback callback;
};

}  // namespace finch::input::actions
