/*
 * Runs a small desktop notification service on its own thread, so a test can see what a client
 * sends and act as the user. The constructor starts the thread, which connects, asks for the bus
 * name and, if it gets it, runs a GLib loop. GDBus passes method calls through HandleCall to
 * OnCall, which records them under the mutex and wakes waiters. The test thread reads copies of
 * those records and sends signals through Dismiss and Press. The destructor joins the thread
 * before closing the connection that OnCall uses.
 */
#include "services/TestNotificationServer.h"

#include <gio/gio.h>

#include <algorithm>
#include <chrono>

namespace Veldane::Testing {

namespace {

// GDBus checks incoming arguments against these signatures before it calls the handler, so the
// format strings in OnCall and the signal tuples must change together with this text.
constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    "</interface></node>";

void HandleCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    static_cast<TestNotificationServer*>(self)->OnCall(method, parameters, invocation);
}

const GDBusInterfaceVTable kVTable = {HandleCall, nullptr, nullptr, {nullptr}};

}  // namespace

TestNotificationServer::TestNotificationServer(const std::string& address) {
    context = g_main_context_new();
    loop = g_main_loop_new(context, FALSE);
    // The lock is held while the thread starts and is given up only inside the wait below, so the
    // outcome cannot be published before the constructor is waiting for it.
    std::unique_lock<std::mutex> lock(mutex);
    bool done = false;
    thread = std::thread([this, address, &done] {
        // Calls are dispatched on the context that is thread-default when the object is
        // registered. Without this push they would go to the global default context, which this
        // loop does not run.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        bool owned = false;
        if (connection) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
            // The object goes up before the name is requested, so a client that finds the name
            // finds the object behind it.
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0],
                                              &kVTable, this, nullptr, nullptr);
            g_dbus_node_info_unref(node);
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            if (reply) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                owned = result == 1;
                g_variant_unref(reply);
            }
        }
        if (error) g_error_free(error);
        {
            std::lock_guard<std::mutex> guard(mutex);
            ready = owned;
            // This flag lives on the constructor's stack, so the thread must not touch it after
            // this block: the constructor may already have returned.
            done = true;
        }
        changed.notify_all();
        if (owned) g_main_loop_run(loop);
        g_main_context_pop_thread_default(context);
    });
    changed.wait(lock, [&done] { return done; });
}

TestNotificationServer::~TestNotificationServer() {
    // This stops a loop that is already running. One that starts later marks itself as running
    // again and loses this quit, hence the queued one below.
    g_main_loop_quit(loop);
    // The loop may not have started yet: quit it again once it runs.
    g_main_context_invoke(context, [](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    }, loop);
    if (thread.joinable()) thread.join();
    if (connection) {
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    g_main_loop_unref(loop);
    g_main_context_unref(context);
}

// Each branch answers the invocation exactly once and returns, because the reply functions take
// over the reference GDBus passed in.
void TestNotificationServer::OnCall(const char* method, void* params, void* inv) {
    auto* parameters = static_cast<GVariant*>(params);
    auto* invocation = static_cast<GDBusMethodInvocation*>(inv);
    const std::string name = method;
    if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(ssss)", "test-desktop", "veldane tests", "1", "1.2"));
        return;
    }
    if (name == "GetCapabilities") {
        const gchar* caps[] = {"actions", "body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        return;
    }
    if (name == "Notify") {
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        GVariantIter* actions = nullptr;
        GVariant* hints = nullptr;
        gint32 timeout = 0;
        // The & strings point into parameters and are copied into r; the array iterator and the @
        // hints are owned here and released below.
        g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                      &timeout);
        Received r;
        r.appName = app;
        r.replaces = replaces;
        r.icon = icon;
        r.summary = summary;
        r.body = body;
        const gchar* action = nullptr;
        while (g_variant_iter_next(actions, "&s", &action)) r.actions.push_back(action);
        g_variant_iter_free(actions);
        g_variant_unref(hints);
        {
            std::lock_guard<std::mutex> guard(mutex);
            // An id is reused only while it is still displayed. A first Notify gets 1; another
            // with replaces 1 keeps 1, adding to sent but not to displayed; after Dismiss(1), the
            // same request gets 2.
            r.id = replaces != 0 && std::count(displayed.begin(), displayed.end(), replaces) ? replaces : nextId++;
            if (!std::count(displayed.begin(), displayed.end(), r.id)) displayed.push_back(r.id);
            sent.push_back(r);
        }
        changed.notify_all();
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", r.id));
        return;
    }
    if (name == "CloseNotification") {
        guint32 id = 0;
        g_variant_get(parameters, "(u)", &id);
        bool was = false;
        {
            std::lock_guard<std::mutex> guard(mutex);
            closed.push_back(id);
            const auto it = std::find(displayed.begin(), displayed.end(), id);
            was = it != displayed.end();
            if (was) displayed.erase(it);
        }
        changed.notify_all();
        // Emitted outside the lock, as Emit blocks on its flush. The reason is 3 here and 2 in
        // Dismiss, so a client can tell the two apart.
        if (was) Emit("NotificationClosed", g_variant_new("(uu)", id, 3u));
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
}

void TestNotificationServer::Emit(const char* signal, void* parameters) {
    g_dbus_connection_emit_signal(connection, nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", signal, static_cast<GVariant*>(parameters),
                                  nullptr);
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
}

std::vector<TestNotificationServer::Received> TestNotificationServer::Sent() {
    std::lock_guard<std::mutex> guard(mutex);
    return sent;
}

std::vector<uint32_t> TestNotificationServer::Closed() {
    std::lock_guard<std::mutex> guard(mutex);
    return closed;
}

std::vector<uint32_t> TestNotificationServer::Displayed() {
    std::lock_guard<std::mutex> guard(mutex);
    return displayed;
}

bool TestNotificationServer::WaitForSent(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    // The count is a total since construction, as sent is never cleared: after one notification,
    // wait for 2 to see the next.
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return sent.size() >= count; });
}

void TestNotificationServer::Dismiss(uint32_t id) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        displayed.erase(std::remove(displayed.begin(), displayed.end(), id), displayed.end());
    }
    Emit("NotificationClosed", g_variant_new("(uu)", id, 2u));
}

void TestNotificationServer::Press(uint32_t id) {
    // The action goes out before the close, so a client that forgets an id on close can still
    // match it.
    Emit("ActionInvoked", g_variant_new("(us)", id, "default"));
    Dismiss(id);
}

}  // namespace Veldane::Testing
