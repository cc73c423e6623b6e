/*
 * Shows, replaces and closes desktop notifications through libnotify, or compiles to stubs that
 * report failure when the library is not built in. Showing first checks that the notification
 * service answers, then builds a notification object, sends it and reads back the id the service
 * gave it. That id is what a later replace or close needs, with 0 standing for none. The waiting
 * variant also runs a GLib main loop, whose callbacks record the outcome in a struct on the
 * caller's stack and quit the loop.
 */
#include "services/DesktopNotifications.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#ifdef VELDANE_HAVE_LIBNOTIFY
#include <glib-unix.h>
#include <libnotify/notify.h>
#endif

namespace Veldane::Core {

namespace {

// An address in the environment is accepted without connecting to it. Otherwise a runtime
// directory of /run/user/1000 means /run/user/1000/bus must exist and be a socket.
bool SessionBusPresent() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    // Where a per-user bus lives when the address is not in the environment.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return false;
    struct stat info {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

#ifdef VELDANE_HAVE_LIBNOTIFY
constexpr const char* kAppName = "Veldane";

bool Started() { return notify_is_initted() || notify_init(kAppName); }

// The caller owns the returned reference. A nonzero id makes the object stand for a notification
// already out, so showing it replaces that one and closing it removes that one.
NotifyNotification* Make(const std::string& title, const std::string& icon, uint32_t id) {
    NotifyNotification* n = notify_notification_new(title.c_str(), nullptr, icon.empty() ? nullptr : icon.c_str());
    notify_notification_set_urgency(n, NOTIFY_URGENCY_NORMAL);
    notify_notification_set_app_name(n, kAppName);
    if (id != 0) g_object_set(n, "id", static_cast<gint>(id), nullptr);
    return n;
}

// Ready to show: the library started and the desktop's service answering. A service restarted
// since the last reminder is reached afresh; the library would keep asking the one that went.
bool Ready() {
    if (!Started()) return false;
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
    bool answered = notify_get_server_info(&name, &vendor, &version, &spec);
    if (!answered) {
        notify_uninit();
        answered = notify_init(kAppName) && notify_get_server_info(&name, &vendor, &version, &spec);
    }
    // These are still null if no service answered, which g_free accepts.
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(spec);
    return answered;
}

bool ShowNow(NotifyNotification* n) {
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    g_clear_error(&error);
    return shown;
}

// Meaningful only after a successful show, which is when the library stores the service's id.
uint32_t IdOf(NotifyNotification* n) {
    gint id = 0;
    g_object_get(n, "id", &id, nullptr);
    return id > 0 ? static_cast<uint32_t>(id) : 0;
}

// Shared by the callbacks below through a raw pointer, so they must all be detached before the
// waiting function returns.
struct Wait {
    GMainLoop* loop = nullptr;
    DesktopNotifications::Outcome outcome = DesktopNotifications::Outcome::Closed;
    bool pressed = false;
};

void OnPressed(NotifyNotification*, char*, gpointer data) {
    auto* wait = static_cast<Wait*>(data);
    wait->pressed = true;
    wait->outcome = DesktopNotifications::Outcome::Pressed;
    g_main_loop_quit(wait->loop);
}

void OnClosed(NotifyNotification*, gpointer data) {
    auto* wait = static_cast<Wait*>(data);
    // A close may follow the press that caused it, and must not overwrite the Pressed outcome.
    if (!wait->pressed) wait->outcome = DesktopNotifications::Outcome::Closed;
    g_main_loop_quit(wait->loop);
}

// GLib dispatches this from the main loop, not inside the signal handler itself, so ordinary calls
// are allowed here.
gboolean OnStop(gpointer data) {
    auto* wait = static_cast<Wait*>(data);
    wait->outcome = DesktopNotifications::Outcome::Stopped;
    g_main_loop_quit(wait->loop);
    return G_SOURCE_CONTINUE;  // removed with the others once the wait is over
}

gboolean OnTimeout(gpointer data) {
    auto* wait = static_cast<Wait*>(data);
    wait->outcome = DesktopNotifications::Outcome::TimedOut;
    g_main_loop_quit(wait->loop);
    // Keeping the source alive leaves its id valid for the g_source_remove after the loop.
    return G_SOURCE_CONTINUE;
}
#endif

}  // namespace

DesktopNotifications::DesktopNotifications(std::string iconPath) : iconPath(std::move(iconPath)) {}

#ifdef VELDANE_HAVE_LIBNOTIFY

bool DesktopNotifications::Built() { return true; }

// Goes from the cheapest check to the one that needs a reply, so the reason names the first thing
// lacking. `why` must not be null and is written only on failure.
bool DesktopNotifications::Probe(std::string* why) {
    if (!SessionBusPresent()) {
        *why = "no session bus (DBUS_SESSION_BUS_ADDRESS is unset and there is no $XDG_RUNTIME_DIR/bus)";
        return false;
    }
    if (!Started()) {
        *why = "the notification library could not start";
        return false;
    }
    if (!Ready()) {
        *why = "no notification service answers on the session bus";
        return false;
    }
    return true;
}

// Passing an id from an earlier call as `replaces` updates that reminder in place, while 0 creates
// a new one. Returns 0 on failure.
uint32_t DesktopNotifications::Show(const std::string& title, uint32_t replaces) {
    if (!Ready()) return 0;
    NotifyNotification* n = Make(title, iconPath, replaces);
    const uint32_t id = ShowNow(n) ? IdOf(n) : 0;
    g_object_unref(n);
    return id;
}

void DesktopNotifications::Close(uint32_t serverId) {
    if (serverId == 0 || !Started()) return;
    // Only the id matters for closing, so the title and icon stay blank.
    NotifyNotification* n = Make("", "", serverId);
    GError* error = nullptr;
    notify_notification_close(n, &error);  // already gone is no failure
    if (error) g_error_free(error);
    g_object_unref(n);
}

// Blocks until a press, a close, a stop signal or the time limit ends the loop; Failed means
// nothing was shown. `onShown` must be callable, and receives the id before the wait begins.
DesktopNotifications::Outcome DesktopNotifications::ShowAndWait(const std::string& title, int maxSeconds,
                                                                 const std::function<void(uint32_t)>& onShown) {
    if (!Ready()) return Outcome::Failed;
    Wait wait;
    wait.loop = g_main_loop_new(nullptr, FALSE);
    NotifyNotification* n = Make(title, iconPath, 0);
    notify_notification_add_action(n, "default", "Open", OnPressed, &wait, nullptr);
    const gulong closed = g_signal_connect(n, "closed", G_CALLBACK(OnClosed), &wait);
    // Ready for a stop before the reminder is out, so a stop never finds the default action.
    const guint term = g_unix_signal_add(SIGTERM, OnStop, &wait);
    const guint interrupt = g_unix_signal_add(SIGINT, OnStop, &wait);
    Outcome outcome = Outcome::Failed;
    if (ShowNow(n)) {
        onShown(IdOf(n));
        // A limit of 0 or less becomes one second.
        const guint timeout =
            g_timeout_add_seconds(static_cast<guint>(maxSeconds > 0 ? maxSeconds : 1), OnTimeout, &wait);
        g_main_loop_run(wait.loop);
        outcome = wait.outcome;
        g_source_remove(timeout);
        if (outcome == Outcome::Stopped) {
            // Disconnected first so that closing it here cannot call OnClosed. Only a stop
            // withdraws the notification; the other outcomes leave it as it is.
            g_signal_handler_disconnect(n, closed);
            GError* closeError = nullptr;
            notify_notification_close(n, &closeError);
            if (closeError) g_error_free(closeError);
        }
    }
    g_source_remove(term);
    g_source_remove(interrupt);
    // The stop path has already disconnected this handler, and GLib warns about disconnecting one
    // twice.
    if (g_signal_handler_is_connected(n, closed)) g_signal_handler_disconnect(n, closed);
    g_object_unref(n);
    g_main_loop_unref(wait.loop);
    return outcome;
}

#else

// Without the library, these give the same results as a failed attempt, so callers need no
// separate path.
bool DesktopNotifications::Built() { return false; }
bool DesktopNotifications::Probe(std::string* why) {
    *why = SessionBusPresent() ? "this build has no desktop notifications" : "no session bus";
    return false;
}
uint32_t DesktopNotifications::Show(const std::string&, uint32_t) { return 0; }
void DesktopNotifications::Close(uint32_t) {}
DesktopNotifications::Outcome DesktopNotifications::ShowAndWait(const std::string&, int,
                                                                 const std::function<void(uint32_t)>&) {
    return Outcome::Failed;
}

#endif

}  // namespace Veldane::Core
