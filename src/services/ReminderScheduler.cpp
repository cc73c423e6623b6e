#include "services/ReminderScheduler.h"

namespace Veldane::Core {

namespace {
CountingReminderScheduler counting;
ReminderScheduler* current = &counting;
}  // namespace

ReminderScheduler& ReminderScheduler::Current() {
    return *current;
}

ReminderScheduler* ReminderScheduler::SetCurrent(ReminderScheduler* scheduler) {
    ReminderScheduler* previous = current;
    current = scheduler ? scheduler : &counting;
    return previous;
}

}  // namespace Veldane::Core
