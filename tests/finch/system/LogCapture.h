// Collects what reaches a log style's listeners while it lives: the entries' text forms and their
// call positions' class and method ("finch.FinG.set_drawFramerate").
#pragma once

#include <string>
#include <vector>

#include "finch/system/debug/log/LogStyle.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace testsupport {

class LogCapture {
public:
    explicit LogCapture(runtime::Ref<finch::system::debug::log::LogStyle> style = finch::system::debug::log::LogStyle::WARNING)
        : style_(std::move(style)) {
        listener_ = [this](runtime::Value data, runtime::Value position) {
            texts.push_back(data.toString());
            places.push_back(position.field("className").toString() + "." + position.field("methodName").toString());
        };
        style_->onLog->add(listener_);
    }
    ~LogCapture() { style_->onLog->remove(listener_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> texts;
    std::vector<std::string> places;

private:
    runtime::Ref<finch::system::debug::log::LogStyle> style_;
    finch::util::_FinSignal::FinSignal2::Listener listener_;
};

}  // namespace testsupport
