/*
 * Ends the process at a chosen step of a named operation: VELTRA_FAULT, read once when the plan is
 * first used, holds "name:count". Each VltFaultStep call counts one step of its operation, and the
 * call that brings the named operation to that count terminates the process with a fixed exit
 * code. VltFaultSteps reads the same counters under the same mutex.
 */
#include "fw/fault.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct CFaultPlan {
    bool armed = false;
    std::string operation;
    int step = 0;
    std::map<std::string, int> taken;
    std::mutex lock;

    CFaultPlan()
    {
        char value[128] = {};
        DWORD n = GetEnvironmentVariableA("VELTRA_FAULT", value, sizeof value);
        if (n == 0 || n >= sizeof value) return;
        // The last colon splits the value, so "a:b:3" names operation "a:b" at step 3.
        const char* colon = std::strrchr(value, ':');
        if (!colon || colon == value) return;
        operation.assign(value, static_cast<size_t>(colon - value));
        step = std::atoi(colon + 1);
        // A count that is zero, negative or not a number leaves the plan disarmed, but steps are
        // still counted.
        armed = step > 0;
    }
};

CFaultPlan& Plan()
{
    static CFaultPlan* plan = new CFaultPlan;  // never destroyed: steps may come from any thread at exit
    return *plan;
}

}  // namespace

void VltFaultStep(const char* operation)
{
    CFaultPlan& plan = Plan();
    std::lock_guard<std::mutex> guard(plan.lock);
    const int n = ++plan.taken[operation ? operation : ""];
    if (plan.armed && plan.operation == operation && n == plan.step) TerminateProcess(GetCurrentProcess(), 0xFA17);
}

int VltFaultSteps(const char* operation)
{
    CFaultPlan& plan = Plan();
    std::lock_guard<std::mutex> guard(plan.lock);
    auto it = plan.taken.find(operation ? operation : "");
    return it == plan.taken.end() ? 0 : it->second;
}
