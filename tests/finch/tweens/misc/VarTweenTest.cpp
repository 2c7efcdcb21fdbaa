#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "finch/tweens/FinTweenManager.h"
#include "finch/tweens/misc/VarTween.h"
#include "heron/geom/Point.h"
#include "runtime/ClassInfo.h"

namespace vartween_test {

// A registered object with a plain field, a property with a clamping setter that records its
// writes, an object-valued field and a text.
class Target : public runtime::Object {
    RUNTIME_CLASS(Target);

    [[nodiscard]] double get_alpha() const { return alpha; }
    double set_alpha(double value) {
        writes.push_back(value);
        return alpha = std::clamp(value, 0.0, 1.0);
    }

    double x = 0;
    double alpha = 1;
    runtime::Ref<heron::geom::Point> scale = runtime::make<heron::geom::Point>(1, 1);
    std::string name = "target";
    std::vector<double> writes;
};

}  // namespace vartween_test

RUNTIME_REGISTER_CLASS(vartween_test::Target, "tests.finch.TweenTarget", runtime::Object) {
    using vartween_test::Target;
    c.field("x", &Target::x).field("alpha", &Target::alpha).field("scale", &Target::scale).field("name", &Target::name);
    c.property("alpha", &Target::get_alpha, &Target::set_alpha);
}

namespace {

using finch::tweens::FinTween;
using finch::tweens::FinTweenManager;
using finch::tweens::misc::VarTween;
using runtime::Ref;
using runtime::Value;
using vartween_test::Target;

Value values(std::initializer_list<std::pair<const char*, Value>> fields) {
    Value record = Value::object();
    for (const auto& [name, value] : fields) record.setField(name, value);
    return record;
}

Ref<runtime::DynamicObject> options(std::initializer_list<std::pair<const char*, Value>> fields) {
    return values(fields).as<runtime::DynamicObject>();
}

struct VarTweenFixture : ::testing::Test {
    Ref<FinTweenManager> manager = runtime::make<FinTweenManager>();
    Ref<Target> target = runtime::make<Target>();

    std::string errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const runtime::Exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(VarTweenFixture, AlphaReachesExactlyZeroThroughItsSetter) {
    target->alpha = 0.3;
    manager->tween(Value(target), values({{"alpha", Value(0)}}), 0.1);
    for (int i = 0; i < 10 && !manager->_tweens.empty(); ++i) manager->update(1.0 / 60);
    EXPECT_TRUE(manager->_tweens.empty());
    ASSERT_GE(target->writes.size(), 6u);
    EXPECT_TRUE(std::is_sorted(target->writes.rbegin(), target->writes.rend()));
    EXPECT_LT(target->writes.front(), 0.3);
    EXPECT_EQ(target->writes.back(), 0.0);
    EXPECT_EQ(target->alpha, 0.0);
}

TEST_F(VarTweenFixture, DottedPathsAndRecords) {
    manager->tween(Value(target), values({{"scale.x", Value(2)}, {"x", Value(10)}, {"scale.y", Value(3)}}), 1);
    manager->update(0.5);
    EXPECT_EQ(target->scale->x, 1.5);
    EXPECT_EQ(target->scale->y, 2);
    EXPECT_EQ(target->x, 5);

    Value record = values({{"x", Value(0)}});
    manager->tween(record, values({{"x", Value(4)}}), 1);
    manager->update(0.25);
    EXPECT_EQ(record.field("x"), Value(1.0));
}

TEST_F(VarTweenFixture, StartValuesAreReadWhenTheDelayIsOver) {
    manager->tween(Value(target), values({{"x", Value(20)}}), 1, options({{"startDelay", Value(1)}}));
    manager->update(0.5);
    target->x = 10;
    manager->update(0.5);  // the delay runs out in this step: nothing is written yet
    EXPECT_EQ(target->x, 10);
    manager->update(0.5);
    EXPECT_EQ(target->x, 15);
}

TEST_F(VarTweenFixture, AlternateGoesThereAndBackFromTheFirstStartValues) {
    manager->tween(Value(target), values({{"x", Value(10)}}), 1, options({{"type", Value(FinTween::TYPE_ALTERNATE)}}));
    std::vector<double> xs;
    for (int i = 0; i < 5; ++i) {
        manager->update(0.5);
        xs.push_back(target->x);
    }
    EXPECT_EQ(xs, (std::vector<double>{5, 10, 5, 0, 5}));
}

TEST_F(VarTweenFixture, NothingIsWrittenWithoutDurationFieldsOrTween) {
    target->x = 3;
    auto zero = manager->tween(Value(target), values({{"x", Value(10)}}), 0);
    manager->update(1);
    EXPECT_EQ(target->x, 3);
    EXPECT_EQ(manager->_tweens.size(), 1u) << "listed, never running";
    manager->clear();

    auto empty = manager->tween(Value(target), values({}), 1);
    manager->update(0.5);
    EXPECT_EQ(empty->scale, 0.5);

    // Destroyed by its own onUpdate: the property step of that update is skipped.
    auto o = options({{"onUpdate", runtime::toValue(FinTween::Callback([](Ref<FinTween> t) { t->destroy(); }))}});
    manager->tween(Value(target), values({{"alpha", Value(0)}}), 1, o);
    target->writes.clear();
    manager->update(0.5);
    EXPECT_TRUE(target->writes.empty());
}

TEST_F(VarTweenFixture, ErrorTexts) {
    EXPECT_EQ(errorOf([&] { manager->tween(Value(target), values({{"foo.x", Value(1)}}), 1); }),
              "The object does not have the property \"foo\" in \"foo.x\"");
    EXPECT_EQ(errorOf([&] { manager->tween(Value(target), Value(5), 1); }),
              "Unsupported properties container - use an object containing key/value pairs.");
    EXPECT_TRUE(manager->_tweens.empty()) << "a failed tween is not listed";

    struct Case {
        Value object;
        const char* field;
        const char* error;
    };
    const Case cases[] = {
        {Value(target), "nope", "The object does not have the property \"nope\""},
        {Value(), "x", "The object does not have the property \"x\""},
        {Value(target), "name", "The property \"name\" is not numeric."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        manager->clear();
        manager->tween(c.object, values({{c.field, Value(1)}}), 1);
        EXPECT_EQ(errorOf([&] { manager->update(0.1); }), c.error);
    }
}

TEST_F(VarTweenFixture, ByNameThroughTheRegistry) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.tweens.misc.VarTween");
    ASSERT_NE(info, nullptr);
    const Value args[] = {Value(), Value(manager)};
    Value t(info->create(args));
    const Value tweenArgs[] = {Value(target), values({{"x", Value(8)}}), Value(2.0)};
    EXPECT_EQ(t.field("tween").call(tweenArgs), t);
    Value infos = t.field("_propertyInfos");
    ASSERT_EQ(infos.asArray()->items.size(), 1u);
    Value first = infos.asArray()->items[0];
    EXPECT_EQ(first.field("field"), Value("x"));
    EXPECT_EQ(first.field("range"), Value(8.0));
    EXPECT_TRUE(std::isnan(first.field("startValue").toFloat()));
    EXPECT_EQ(first.field("object"), Value(target));
    // Written back by name, the list still moves the same property.
    t.setField("_propertyInfos", infos);
    const Value step[] = {Value(1.0)};
    t.field("update").call(step);
    EXPECT_EQ(target->x, 4);
}

// The list read by name is made for the read from the records the tween runs on: an edit of it or
// of a record in it would never reach the tween, and is refused; a changed list written back by
// name is the one the tween runs.
TEST_F(VarTweenFixture, ThePropertyListReadByNameRefusesEditsAndTakesAWrite) {
    const Value args[] = {Value(), Value(manager)};
    Value t(runtime::ClassInfo::forName("finch.tweens.misc.VarTween")->create(args));
    const Value tweenArgs[] = {Value(target), values({{"x", Value(8)}}), Value(2.0)};
    (void)t.field("tween").call(tweenArgs);
    const Value infos = t.field("_propertyInfos");
    const Value record = infos.asArray()->items.at(0);
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"a record added", [&] { infos.asArray()->edit().push_back(values({{"field", Value("x")}})); }},
        {"a record taken out", [&] { infos.asArray()->edit().clear(); }},
        {"a range changed", [&] { record.setField("range", Value(16.0)); }},
        {"a field taken out", [&] { (void)record.asAnonymous()->remove("field"); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        EXPECT_EQ(errorOf(edit), "Cannot edit a copy read by name; write it back by name instead");
    }
    EXPECT_EQ(t.field("_propertyInfos").asArray()->items.at(0).field("range"), Value(8.0));

    Value changed = Value::object();
    for (const auto& [name, value] : record.asAnonymous()->fields()) changed.setField(name, value);
    changed.setField("range", Value(16.0));
    t.setField("_propertyInfos", Value::array({changed}));
    const Value step[] = {Value(1.0)};
    t.field("update").call(step);
    EXPECT_EQ(target->x, 8);
}

TEST_F(VarTweenFixture, TheManagerByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.tweens.FinTweenManager");
    ASSERT_NE(info, nullptr);
    Value m(info->create());
    EXPECT_FALSE(m.field("visible").toBool()) << "a manager is never drawn";
    const Value args[] = {Value(target), values({{"x", Value(4)}}), Value(1.0)};
    Value t = m.field("tween").call(args);
    ASSERT_TRUE(t.as<VarTween>());
    EXPECT_EQ(m.field("_tweens").asArray()->items.size(), 1u);
    const Value step[] = {Value(0.5)};
    m.field("update").call(step);
    EXPECT_EQ(target->x, 2);
    const Value removal[] = {t};
    EXPECT_EQ(m.field("remove").call(removal), t);
    EXPECT_TRUE(m.field("_tweens").asArray()->items.empty());
    EXPECT_FALSE(t.field("active").toBool());
    const Value again[] = {t, Value(true)};
    m.field("add").call(again);
    m.field("clear").call();
    EXPECT_TRUE(m.field("_tweens").asArray()->items.empty());
}

}  // namespace
