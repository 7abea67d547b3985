/*
 * Records in a coroutine's promise what it waits for, and hands exceptions that escape its body to
 * the running engine.
 */
#include "platform/core/Sequence.h"

#include <exception>
#include <stdexcept>

#include "platform/core/Engine.h"

namespace tf {

void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        // With no engine running, the exception is dropped silently.
        if (Engine* en = engine_if_running()) en->report_fault(owner, "timed sequence", e);
    } catch (...) {
        if (Engine* en = engine_if_running()) en->report_fault(owner, "timed sequence", std::runtime_error("unknown error"));
    }
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    Time& t = engine().time;
    p.wait = kind;
    p.not_before = t.frame + 1;
    p.condition = std::move(condition);
    // At clock 10, wait(1.5) stores 11.5; the other kinds leave an earlier wait's value in until.
    if (kind == WaitKind::game_time) p.until = t.clock + seconds;
    else if (kind == WaitKind::real_time) p.until = t.real_clock + seconds;
}

}  // namespace tf
