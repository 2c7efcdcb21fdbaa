// The tween the game runs: moves numeric properties of any object from their values at the start
// of the run to the end values of a values record. Field names of the record are property names
// ("alpha") or dotted paths ("scale.x"), walked through the class registry when the tween is made;
// each final property's accessor is looked up once and kept. Start values are read at the first
// update after the start delay; writes go through the properties' setters.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "finch/tweens/FinTween.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace runtime {
struct FieldInfo;
struct NumberWrite;
}

namespace finch::tweens::misc {

class VarTween : public FinTween {
    RUNTIME_CLASS(VarTween);

    // One property that the tween moves: its owner and name, as listed by name, and the
    // property's record in the owner's class (null when the owner, a record or a class value, is
    // reached by name at each access).
    struct PropertyInfo {
        runtime::Value object;
        std::string field;
        const runtime::FieldInfo* access = nullptr;
    };

    // What an update reads and writes for one property, kept apart from the names so that a
    // tween's writes touch as little memory as possible.
    struct Write {
        // The owner, and the property's setter taking a double (or its plain write where it has
        // no setter) when there is one. The owner is null for a write by name or by Value; the
        // writer is null only in the unused records that end the list.
        runtime::Object* target = nullptr;
        const runtime::NumberWrite* writer = nullptr;
        double startValue = 0;
        double range = 0;
    };

    explicit VarTween(const runtime::Ref<runtime::DynamicObject>& options = nullptr);
    VarTween(const runtime::Ref<runtime::DynamicObject>& options, const runtime::Ref<FinTweenManager>& manager);

    VarTween& tween(const runtime::Value& object, const runtime::Value& values, double duration);
    void initializeVars();
    void setStartValues();
    void update(double elapsed) override;
    void destroy() override;

    // Empties the property list and its write records.
    void clearProperties();
    // As a new tween of these options and this manager: a discarded tween that nothing else
    // holds any more, taken again by its manager.
    void reconfigure_(const runtime::Ref<runtime::DynamicObject>& options, const runtime::Ref<FinTweenManager>& manager);
    // Appends a property record and its write record, looking the property's setter up once.
    void addProperty(runtime::Value object, std::string field, double startValue, double range);
    // The write record of each entry of `_propertyInfos`, in the same order.
    [[nodiscard]] Write& writeAt(size_t i) { return i < kNearWrites ? nearWrites_[i] : farWrites_[i - kNearWrites]; }
    [[nodiscard]] const Write& writeAt(size_t i) const { return i < kNearWrites ? nearWrites_[i] : farWrites_[i - kNearWrites]; }

    runtime::Value _object;
    runtime::Value _properties;
    // Entries are added with addProperty, which keeps the write records beside them.
    runtime::Nullable<std::vector<PropertyInfo>> _propertyInfos;

private:
    // Most tweens move one or two properties: their write records fill one cache line of the
    // tween itself, which also tells an update where the list ends.
    static constexpr size_t kNearWrites = 2;
    alignas(64) std::array<Write, kNearWrites> nearWrites_{};
    std::vector<Write> farWrites_;
    // The room of the last property list, empty, for the next one.
    std::vector<PropertyInfo> spareInfos_;

    // Writes entry i at the current scale; false, writing nothing, where the list has ended.
    [[gnu::always_inline]] inline bool write(size_t i, const Write& w);
    [[nodiscard]] runtime::Value read(size_t i) const;
    // A write without a double setter: through the setter or plain write taking a Value, or by name.
    void writeValue(size_t i, double value) const;
};

}  // namespace finch::tweens::misc
