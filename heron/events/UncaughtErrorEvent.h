// An exception that escaped a listener ("uncaughtError"), carrying the thrown value. A listener
// that prevents its default marks the error handled.
#pragma once

#include <string>

#include "heron/events/ErrorEvent.h"
#include "runtime/ClassDecl.h"
#include "runtime/Value.h"

namespace heron::events {

class UncaughtErrorEvent : public ErrorEvent {
    RUNTIME_CLASS(UncaughtErrorEvent);

    explicit UncaughtErrorEvent(runtime::EmptyInit e) : ErrorEvent(e) {}
    explicit UncaughtErrorEvent(std::string type, bool bubbles = true, bool cancelable = true,
                                runtime::Value error = nullptr)
        : ErrorEvent(std::move(type), bubbles, cancelable), error(std::move(error)) {}

    runtime::Value error;
};

}  // namespace heron::events
