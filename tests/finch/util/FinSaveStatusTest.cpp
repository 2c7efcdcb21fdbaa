// What a slot that cannot work says when it is asked to: one framework log entry per status, in
// the error style or (unbound) the warning style, naming what went wrong (an unreadable file by
// its size, never its bytes) and false; a bound slot says nothing; a status the slot never makes
// itself is raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../system/LogCapture.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace {

using finch::system::debug::log::LogStyle;
using finch::util::FinSave;
using runtime::make;
using runtime::Value;
namespace save = finch::util::save;

// What `checkStatus` answers and logs for a slot in `status`: each entry behind its style's prefix.
std::pair<bool, std::vector<std::string>> check(const Value& status) {
    auto s = make<FinSave>();
    s->status = status;
    testsupport::LogCapture errors(LogStyle::ERROR);
    testsupport::LogCapture warnings(LogStyle::WARNING);
    const bool ok = s->checkStatus();
    std::vector<std::string> logged;
    for (const std::string& text : errors.texts) logged.push_back("[ERROR] " + text);
    for (const std::string& text : warnings.texts) logged.push_back("[WARNING] " + text);
    return {ok, logged};
}

TEST(FinSaveCheckStatus, EveryFailingStatusLogsItsMessageOnceAndAnswersFalse) {
    const std::string unreadable = "oy5:stage" + std::string(300, 'x');
    const struct {
        const char* name;
        Value status;
        std::string message;
    } cases[] = {
        {"empty", save::status(save::EMPTY), "[WARNING] You must call save.bind() before you can read or write data."},
        {"no room", save::status(save::SAVE_ERROR, {save::saveFailure(save::STORAGE)}),
         "[ERROR] FinSave is requesting extra storage space"},
        {"not encodable",
         save::status(save::SAVE_ERROR, {save::saveFailure(save::ENCODING, {Value("Cannot serialize function")})}),
         "[ERROR] There was an problem encoding the save data: Cannot serialize function"},
        {"bad name", save::status(save::LOAD_ERROR, {save::loadFailure(save::INVALID_NAME, {Value("a b"), Value("too odd")})}),
         "[ERROR] Invalid name:\"a b\", too odd."},
        {"bad path without a reason",
         save::status(save::LOAD_ERROR, {save::loadFailure(save::INVALID_PATH, {Value("/etc"), Value()})}),
         "[ERROR] Invalid path:\"/etc\", ."},
        {"unreadable folder", save::status(save::LOAD_ERROR, {save::loadFailure(save::IO, {Value("Permission denied")})}),
         "[ERROR] IO ERROR: Permission denied"},
        {"undecodable file",
         save::status(save::LOAD_ERROR, {save::loadFailure(save::PARSING, {Value(unreadable), Value("Invalid char x at 9")})}),
         "[ERROR] Error parsing a save of 309 bytes, Invalid char x at 9."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ok, logged] = check(c.status);
        EXPECT_FALSE(ok);
        EXPECT_EQ(logged, std::vector<std::string>{c.message});
    }
}

TEST(FinSaveCheckStatus, BoundIsSilentAndAStatusOfNoKnownKindIsRaised) {
    const auto [ok, logged] = check(save::status(save::BOUND, {Value("slot"), Value()}));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(logged.empty());

    auto s = make<FinSave>();
    s->status = save::status(save::ERROR, {Value("lost track")});
    try {
        (void)s->checkStatus();
        ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unexpected status: ", 0), 0u) << e.what();
    }
}

// The status is looked at first: a slot that failed keeps refusing, and says so each time (a
// store's own write failure is told once, elsewhere).
TEST(FinSaveCheckStatus, FlushEraseAndMergeFromRefuseUntilBoundAnew) {
    auto s = make<FinSave>();
    s->status = save::status(save::SAVE_ERROR, {save::saveFailure(save::STORAGE)});
    testsupport::LogCapture errors(LogStyle::ERROR);
    EXPECT_FALSE(s->flush());
    EXPECT_FALSE(s->erase());
    EXPECT_FALSE(s->mergeDataFrom(std::string("other")));
    EXPECT_EQ(errors.texts, std::vector<std::string>(3, "FinSave is requesting extra storage space"));
    EXPECT_EQ(save::indexOf(s->status, finch::util::finSaveStatusEnum()), save::SAVE_ERROR);
}

}  // namespace
