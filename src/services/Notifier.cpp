/*
 * Holds the notifier in use as a non-owning pointer that is never null, with a do-nothing one as
 * fallback.
 */
#include "services/Notifier.h"

namespace Veldane::Core {

namespace {
NullNotifier none;
Notifier* current = &none;
}  // namespace

Notifier& Notifier::Current() { return *current; }

Notifier* Notifier::SetCurrent(Notifier* notifier) {
    Notifier* previous = current;
    current = notifier ? notifier : &none;
    return previous;
}

}  // namespace Veldane::Core
