#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace Veldane::Testing {

// A desktop notification service of the test's own on the private session bus: it answers as
// the desktop would and keeps every notification it was sent, so a test can check what arrived,
// and play the player (dismiss one, press one).
class TestNotificationServer {
public:
    struct Received {
        uint32_t id = 0;
        uint32_t replaces = 0;
        std::string appName, icon, summary, body;
        std::vector<std::string> actions;
    };

    // Starts serving on the bus at `address`; Ready() says whether it got the service's name.
    explicit TestNotificationServer(const std::string& address);
    ~TestNotificationServer();
    bool Ready() const { return ready; }

    std::vector<Received> Sent();
    std::vector<uint32_t> Closed();     // ids the client asked to close
    std::vector<uint32_t> Displayed();  // ids on the "screen" now
    // Waits until `count` notifications have arrived (false after a few seconds).
    bool WaitForSent(size_t count);
    // The player dismisses `id`, or presses it (its default action, then it goes).
    void Dismiss(uint32_t id);
    void Press(uint32_t id);

    // Called on the server's own thread.
    void OnCall(const char* method, void* parameters, void* invocation);

private:
    void Emit(const char* signal, void* parameters);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Received> sent;
    std::vector<uint32_t> closed;
    std::vector<uint32_t> displayed;
    uint32_t nextId = 1;
    bool ready = false;

    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    std::thread thread;
};

}  // namespace Veldane::Testing
