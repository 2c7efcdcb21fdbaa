// The tween the game runs: moves numeric properties of any object from their values at the start
// of the run to the end values of a values record. Field names of the record are property names
// ("alpha") or dotted paths ("scale.x"), walked through the class registry when the tween is made;
// each final property's accessor is looked up once and kept. Start values are read at the first
// update after the start delay; writes go through the properties' setters.
#pragma once

#include <string>
#include <vector>

#include "finch/tweens/FinTween.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace runtime {
struct FieldInfo;
}

namespace finch::tweens::misc {

class VarTween : public FinTween {
    RUNTIME_CLASS(VarTween);

    // One property that the tween moves.
    // What each update touches comes first.
    struct PropertyInfo {
        // The property's record in the owner's class, or null when the owner is not a registered
        // object (a record, a class value) and is reached by name at each access.
        const runtime::FieldInfo* access = nullptr;
        double startValue = 0;
        double range = 0;
        runtime::Value object;
        std::string field;
    };

    explicit VarTween(const runtime::Ref<runtime::DynamicObject>& options = nullptr);
    VarTween(const runtime::Ref<runtime::DynamicObject>& options, const runtime::Ref<FinTweenManager>& manager);

    VarTween& tween(const runtime::Value& object, const runtime::Value& values, double duration);
    void initializeVars();
    void setStartValues();
    void update(double elapsed) override;
    void destroy() override;

    runtime::Value _object;
    runtime::Value _properties;
    std::optional<std::vector<PropertyInfo>> _propertyInfos;

private:
    [[nodiscard]] static runtime::Value read(const PropertyInfo& info);
    static void write(const PropertyInfo& info, double value);
};

}  // namespace finch::tweens::misc
