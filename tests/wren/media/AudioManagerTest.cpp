#include <AL/al.h>

#include <cmath>

#include "AudioFixture.h"
#include "wren/media/AudioContext.h"
#include "wren/media/OpenALAudioContext.h"
#include "wren/media/openal/AL.h"
#include "wren/media/openal/ALC.h"
#include "wren/ui/Window.h"
#include "runtime/ClassInfo.h"

using audio_test::AudioTest;
using runtime::Value;
using wren::media::AudioContext;
using wren::media::AudioManager;
using wren::media::openal::AL;
using wren::media::openal::ALC;

namespace audio_manager_test {

struct Seen {
    static inline std::vector<std::string> calls;
    static inline float lastFloat = 0;
    static inline int32_t lastCount = -1;
    static inline Value lastList;

    static void sourcef(const Value&, int32_t, float v) { lastFloat = v; }
    static void queue(const Value&, int32_t count, const Value& list) {
        lastCount = count;
        lastList = list;
    }
    static void deleteBuffers(int32_t count, const Value&) { lastCount = count; }
    static Value noAnswer(const Value&, int32_t) { return Value(); }
    static Value device(const Value&) {
        calls.emplace_back("getContextsDevice");
        return Value();
    }
    static void destroy(const Value&) { calls.emplace_back("destroyContext"); }
};

}  // namespace audio_manager_test

using audio_manager_test::Seen;

TEST_F(AudioTest, BindingPassesValuesAsOpenALTakesThem) {
    replaceSlot("wren_al_sourcef", &Seen::sourcef);
    replaceSlot("wren_al_source_queue_buffers", &Seen::queue);
    replaceSlot("wren_al_delete_buffers", &Seen::deleteBuffers);
    replaceSlot("wren_al_get_source3f", &Seen::noAnswer);

    AL::sourcef(Value(), AL::GAIN, 0.1);
    EXPECT_EQ(Seen::lastFloat, 0.1f);
    AL::sourceQueueBuffer(Value(), Value());
    EXPECT_EQ(Seen::lastCount, 1);
    ASSERT_TRUE(Seen::lastList.isArray());
    ASSERT_EQ(Seen::lastList.asArray()->items.size(), 1u);
    EXPECT_TRUE(Seen::lastList.asArray()->items[0].isNull());
    AL::deleteBuffers(Value::array());
    EXPECT_EQ(Seen::lastCount, 0);
    EXPECT_FALSE(AL::getSource3f(Value(), AL::POSITION).has_value());

    // By name, arguments are converted as the typed operations take them.
    const auto* info = runtime::ClassInfo::forName("wren.media.openal.AL");
    ASSERT_TRUE(info);
    Value args[] = {Value(), Value(AL::PITCH), Value(2)};
    info->getStatic("sourcef").call(args);
    EXPECT_EQ(Seen::lastFloat, 2.0f);
}

TEST_F(AudioTest, ManagerOpensFollowsAndClosesTheDevice) {
    auto context = AudioManager::context;
    ASSERT_TRUE(context) << "the application's construction opened audio";
    EXPECT_EQ(context->type, "openal");
    const Value current = ALC::getCurrentContext();
    ASSERT_FALSE(current.isNull());
    EXPECT_FALSE(ALC::getContextsDevice(current).isNull());

    AudioManager::init(runtime::make<AudioContext>("custom"));
    EXPECT_EQ(AudioManager::context, context) << "a second init changes nothing";

    AudioManager::suspend();
    AudioManager::resume();
    const Value source = AL::createSource();
    EXPECT_FALSE(source.isNull()) << "the context is current and working after resume";
    AL::deleteSource(source);

    AudioManager::shutdown();
    EXPECT_FALSE(AudioManager::context);
    EXPECT_TRUE(ALC::getCurrentContext().isNull());
    AudioManager::resume();
    EXPECT_TRUE(ALC::getCurrentContext().isNull());

    // A caller's context is only stored; a custom one opens nothing and has no OpenAL object.
    auto custom = runtime::make<AudioContext>("custom");
    EXPECT_FALSE(custom->openal);
    AudioManager::init(custom);
    EXPECT_EQ(AudioManager::context, custom);
    EXPECT_TRUE(ALC::getCurrentContext().isNull());
    for (const char* type : {"openal", "web", ""}) {
        auto made = runtime::make<AudioContext>(std::string(type));
        EXPECT_EQ(made->type, "openal");
        EXPECT_TRUE(made->openal);
        EXPECT_EQ(made->openal->FORMAT_STEREO16, 0x1103);
    }
}

TEST_F(AudioTest, CallObjectSkipsNullContexts) {
    replaceSlot("wren_alc_get_contexts_device", &Seen::device);
    replaceSlot("wren_alc_destroy_context", &Seen::destroy);
    Seen::calls.clear();
    wren::media::OpenALAudioContext openal;
    EXPECT_TRUE(openal.getContextsDevice(Value()).isNull());
    openal.destroyContext(Value());
    EXPECT_TRUE(Seen::calls.empty());
    EXPECT_TRUE(openal.makeContextCurrent(Value()));
    EXPECT_TRUE(openal.getCurrentContext().isNull());
}

TEST_F(AudioTest, ApplicationShutsAudioDownAtExit) {
    auto& backend = *app->__backend;
    ASSERT_TRUE(AudioManager::context);
    backend.exit();
    EXPECT_FALSE(AudioManager::context);
    EXPECT_TRUE(ALC::getCurrentContext().isNull());
}

namespace audio_manager_test {

struct Order {
    static inline std::vector<std::string> log;
    static void suspend(const Value&) { log.emplace_back("suspend context"); }
    static void pause(const Value&) { log.emplace_back("pause device"); }
    static void resume(const Value&) { log.emplace_back("resume device"); }
    static void process(const Value&) { log.emplace_back("process context"); }
};

}  // namespace audio_manager_test

TEST_F(AudioTest, WindowActivationSuspendsAndResumesAfterItsListeners) {
    using audio_manager_test::Order;
    Value attributes = Value::object();
    Value context = Value::object();
    context.setField("hardware", false);
    attributes.setField("context", context);
    attributes.setField("hidden", true);
    auto window = runtime::make<wren::ui::Window>(app.get(), attributes);
    app->addWindow_(window);
    Order::log.clear();
    replaceSlot("wren_alc_suspend_context", &Order::suspend);
    replaceSlot("wren_alc_pause_device", &Order::pause);
    replaceSlot("wren_alc_resume_device", &Order::resume);
    replaceSlot("wren_alc_process_context", &Order::process);
    window->onDeactivate->add([] { Order::log.emplace_back("deactivate listener"); });
    window->onActivate->add([] { Order::log.emplace_back("activate listener"); });

    auto& backend = *app->__backend;
    backend.windowEventInfo->windowID = window->id;
    backend.windowEventInfo->type = 2;
    backend.handleWindowEvent();
    backend.windowEventInfo->type = 0;
    backend.handleWindowEvent();
    EXPECT_EQ(Order::log, (std::vector<std::string>{"deactivate listener", "suspend context", "pause device", "activate listener",
                                                    "resume device", "process context"}));
}
