// The game's record in the framework's save slot, on real slot files in a temporary home: fresh,
// wrongly typed and unreadable saves, and what a restart reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../finch/system/LogCapture.h"
#include "TempHome.h"
#include "finch/FinG.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/FileSystem.h"
#include "source/Constants.h"
#include "source/SaveData.h"

namespace {

using finch::FinG;
using finch::util::FinSave;
using finch::util::_FinSave::FinSharedObject;
using runtime::Value;

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FinG::save;
        restart();
    }
    void TearDown() override { FinG::save = saved_; }

    // The slot as the framework binds it when the game starts: the store reads the file anew.
    bool restart() {
        testsupport::TempHome::forgetStorage();
        FinG::save = runtime::make<FinSave>();
        return FinG::save->bind(std::string("quobbler"));
    }
    static std::string slotFile() { return FinSharedObject::getPath("", "quobbler"); }
    static void writeSlotFile(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(slotFile()).parent_path());
        std::ofstream(slotFile(), std::ios::binary) << text;
    }
    // What the overlay does when a stage is completed.
    static void complete(const std::string& map) {
        SaveData::set_stagesComplete(SaveData::get_stagesComplete() + 1);
        SaveData::get_stageCompleteFlag()->set(map, true);
    }

    testsupport::TempHome home;

private:
    runtime::Ref<FinSave> saved_;
};

TEST_F(SaveDataTest, MapsInPlayOrderByName) {
    const runtime::ClassInfo* constants = runtime::ClassInfo::forName("Constants");
    ASSERT_NE(constants, nullptr);
    EXPECT_EQ(runtime::fromValue<std::vector<std::string>>(Value(constants).field("maps")), Constants::maps);
    ASSERT_NE(runtime::ClassInfo::forName("SaveData"), nullptr);
}

TEST_F(SaveDataTest, AFreshSaveCountsFromZeroAndKeepsItsFlagMap) {
    ASSERT_TRUE(FinG::save->isEmpty());
    EXPECT_EQ(SaveData::get_stagesComplete(), 0);
    EXPECT_FALSE(SaveData::getData().hasField("stagesComplete")) << "reading the count writes nothing";

    const runtime::Ref<runtime::StringMap> flags = SaveData::get_stageCompleteFlag();
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->size(), 0u);
    EXPECT_EQ(FinG::save->data.field("stageCompleteFlag").asObject().get(), flags.get()) << "stored in the slot";
    EXPECT_EQ(SaveData::get_stageCompleteFlag(), flags) << "later reads: the same map";
    EXPECT_EQ(SaveData::getData(), FinG::save->data);

    complete("b");
    complete("b");
    EXPECT_EQ(SaveData::get_stagesComplete(), 2);
    EXPECT_EQ(flags->entries().size(), 1u);
    EXPECT_EQ(flags->get("b"), Value(true));
    EXPECT_FALSE(flags->exists("a"));
    EXPECT_EQ(SaveData::set_stagesComplete(7), 7);
    EXPECT_EQ(FinG::save->data.field("stagesComplete"), Value(7));

    // By name, as the reflection of the class offers it.
    const Value byName(runtime::ClassInfo::forName("SaveData"));
    EXPECT_EQ(byName.field("stagesComplete"), Value(7));
    byName.setField("stagesComplete", Value(3));
    EXPECT_EQ(SaveData::get_stagesComplete(), 3);
    EXPECT_EQ(byName.field("stageCompleteFlag").asObject().get(), flags.get());

    ASSERT_TRUE(FinG::save->flush());
    ASSERT_TRUE(restart());
    EXPECT_EQ(SaveData::get_stagesComplete(), 3);
    EXPECT_EQ(SaveData::get_stageCompleteFlag()->get("b"), Value(true));
    EXPECT_FALSE(SaveData::get_stageCompleteFlag()->exists("a"));
}

TEST_F(SaveDataTest, WronglyTypedFieldsAreReadAsNothing) {
    struct Case {
        const char* name;
        Value flag;
        Value count;
        int32_t countRead;
    };
    Value record = Value::object();
    record.setField("a", true);
    const Case cases[] = {
        {"numbers", Value(5), Value(2.75), 2},
        {"texts", Value("a"), Value("x"), 0},
        {"a record with the map's keys", record, Value(), 0},
        {"a list", Value::array({Value(true)}), Value(true), 1},
        {"booleans", Value(true), Value(false), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinG::save->data.setField("stageCompleteFlag", c.flag);
        FinG::save->data.setField("stagesComplete", c.count);
        FinG::save->data.setField("volume", 0.5);
        ASSERT_TRUE(FinG::save->flush());
        ASSERT_TRUE(restart());

        EXPECT_EQ(SaveData::get_stagesComplete(), c.countRead);
        const runtime::Ref<runtime::StringMap> flags = SaveData::get_stageCompleteFlag();
        ASSERT_NE(flags, nullptr);
        EXPECT_EQ(flags->size(), 0u) << "the other value is gone";
        EXPECT_EQ(SaveData::get_stageCompleteFlag(), flags);
        EXPECT_EQ(FinG::save->data.field("volume"), Value(0.5)) << "the framework's fields stay";
    }
}

TEST_F(SaveDataTest, AnUnreadableSaveIsKeptAsideAndTheRunSavesAfresh) {
    writeSlotFile("not a save at all");
    // Told once, by the store as it sets the file aside; the game, starting afresh, adds nothing.
    testsupport::LogCapture errors(finch::system::debug::log::LogStyle::ERROR);
    testsupport::LogCapture warnings;
    EXPECT_FALSE(restart());
    ASSERT_TRUE(FinG::save->data.isNull()) << "the slot has no data";
    ASSERT_EQ(errors.places, std::vector<std::string>{"finch.util._FinSave.FinSharedObject.getLocal"});

    EXPECT_EQ(SaveData::get_stagesComplete(), 0);
    const Value record = SaveData::getData();
    ASSERT_TRUE(record.isAnonymous());
    EXPECT_EQ(FinG::save->data, record);
    EXPECT_EQ(FinG::save->_sharedObject->data, record) << "the store's object for the slot file";

    complete("a");
    EXPECT_EQ(SaveData::get_stagesComplete(), 1);
    EXPECT_TRUE(warnings.texts.empty()) << warnings.places.size() << " warnings, from " << (warnings.places.empty() ? "" : warnings.places[0]);
    EXPECT_EQ(errors.texts.size(), 1u);

    // The player's old file was set aside; a flush now writes a new one beside it.
    EXPECT_TRUE(FinG::save->flush());
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(slotFile()).parent_path())) {
        if (entry.path() != slotFile()) keptAside |= runtime::fs::readFile(entry.path().string()) == "not a save at all";
    }
    EXPECT_TRUE(keptAside);
    ASSERT_TRUE(restart());
    EXPECT_EQ(SaveData::get_stagesComplete(), 1);
    EXPECT_EQ(SaveData::get_stageCompleteFlag()->get("a"), Value(true));
}

TEST_F(SaveDataTest, ASlotWithoutStoreKeepsProgressInMemoryOnly) {
    // A slot that never bound, and no slot at all: nothing is read from a missing record.
    FinG::save = runtime::make<FinSave>();
    testsupport::LogCapture warnings;
    complete("c");
    EXPECT_EQ(SaveData::get_stagesComplete(), 1);
    EXPECT_EQ(SaveData::get_stageCompleteFlag()->get("c"), Value(true));
    EXPECT_EQ(warnings.texts.size(), 1u);
    EXPECT_FALSE(FinG::save->flush()) << "an unbound slot writes nothing";
    EXPECT_FALSE(std::filesystem::exists(slotFile()));

    FinG::save = nullptr;
    EXPECT_TRUE(SaveData::getData().isNull());
    EXPECT_EQ(SaveData::get_stagesComplete(), 0);
    EXPECT_EQ(SaveData::set_stagesComplete(4), 4);
    EXPECT_NE(SaveData::get_stageCompleteFlag(), nullptr);
}

}  // namespace
