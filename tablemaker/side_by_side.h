// Two parts of a sweep side by side: `own` on the calling thread, `other`
// on a second one. A fault on either comes out of here as the exception it
// threw, on the calling thread, once both have stopped, so that the tool
// reports it and fails rather than ending in std::terminate.
#pragma once

#include <exception>
#include <thread>

namespace sol {

template <class Own, class Other>
void sideBySide(bool twoThreads, Own&& own, Other&& other) {
    if (!twoThreads) {
        own();
        other();
        return;
    }
    std::exception_ptr otherFault;
    std::thread second([&] {
        try {
            other();
        } catch (...) {
            otherFault = std::current_exception();
        }
    });
    try {
        own();
    } catch (...) {
        second.join();
        throw;
    }
    second.join();
    if (otherFault) std::rethrow_exception(otherFault);
}

}  // namespace sol
