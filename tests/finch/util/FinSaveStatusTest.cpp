// What a slot that cannot work says when it is asked to: one line per status naming what went
// wrong (an unreadable file's whole text included) and false; a bound slot says nothing; a status
// the slot never makes itself is raised.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace {

using finch::util::FinSave;
using runtime::make;
using runtime::Value;
namespace save = finch::util::save;

// What `checkStatus` answers and prints for a slot in `status`.
std::pair<bool, std::string> check(const Value& status) {
    auto s = make<FinSave>();
    s->status = status;
    testing::internal::CaptureStdout();
    const bool ok = s->checkStatus();
    return {ok, testing::internal::GetCapturedStdout()};
}

TEST(FinSaveCheckStatus, EveryFailingStatusLogsItsMessageOnceAndAnswersFalse) {
    // Longer than any log line is cut to elsewhere: this message keeps all of it.
    const std::string unreadable = "oy5:stage" + std::string(300, 'x');
    const struct {
        const char* name;
        Value status;
        std::string message;
    } cases[] = {
        {"empty", save::status(save::EMPTY), "You must call save.bind() before you can read or write data."},
        {"no room", save::status(save::SAVE_ERROR, {save::saveFailure(save::STORAGE)}),
         "FinSave is requesting extra storage space"},
        {"not encodable",
         save::status(save::SAVE_ERROR, {save::saveFailure(save::ENCODING, {Value("Cannot serialize function")})}),
         "There was an problem encoding the save data: Cannot serialize function"},
        {"bad name", save::status(save::LOAD_ERROR, {save::loadFailure(save::INVALID_NAME, {Value("a b"), Value("too odd")})}),
         "Invalid name:\"a b\", too odd."},
        {"bad path without a reason",
         save::status(save::LOAD_ERROR, {save::loadFailure(save::INVALID_PATH, {Value("/etc"), Value()})}),
         "Invalid path:\"/etc\", ."},
        {"unreadable folder", save::status(save::LOAD_ERROR, {save::loadFailure(save::IO, {Value("Permission denied")})}),
         "IO ERROR: Permission denied"},
        {"undecodable file",
         save::status(save::LOAD_ERROR, {save::loadFailure(save::PARSING, {Value(unreadable), Value("Invalid char x at 9")})}),
         "Error parsing \"" + unreadable + "\", Invalid char x at 9."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ok, printed] = check(c.status);
        EXPECT_FALSE(ok);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
}

TEST(FinSaveCheckStatus, BoundIsSilentAndAStatusOfNoKnownKindIsRaised) {
    const auto [ok, printed] = check(save::status(save::BOUND, {Value("slot"), Value()}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(printed, "");

    auto s = make<FinSave>();
    s->status = save::status(save::ERROR, {Value("lost track")});
    try {
        (void)s->checkStatus();
        ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unexpected status: ", 0), 0u) << e.what();
    }
}

// The status is looked at first: a slot that failed keeps refusing, and says so each time.
TEST(FinSaveCheckStatus, FlushEraseAndMergeFromRefuseUntilBoundAnew) {
    auto s = make<FinSave>();
    s->status = save::status(save::SAVE_ERROR, {save::saveFailure(save::STORAGE)});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(s->flush());
    EXPECT_FALSE(s->erase());
    EXPECT_FALSE(s->mergeDataFrom(std::string("other")));
    const std::string printed = testing::internal::GetCapturedStdout();
    size_t lines = 0;
    for (size_t at = printed.find("FinSave is requesting extra storage space"); at != std::string::npos;
         at = printed.find("FinSave is requesting extra storage space", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 3u) << printed;
    EXPECT_EQ(save::indexOf(s->status, finch::util::finSaveStatusEnum()), save::SAVE_ERROR);
}

}  // namespace
