/*
 * Runs the manager side of the protocol on one background thread. The constructor initializes
 * libSM, opens listeners, keeps the first local one and starts serve, which polls that listener
 * and the one accepted connection. libSM calls newClient and the installed callbacks from inside
 * IceProcessMessages on that thread, so connection_ and client_ are only touched there, while the
 * flags the test reads or sets are atomics. endSession only raises a flag: serve sends
 * save-yourself once the client has registered, and die once the client reports the save done. The
 * destructor stops and joins the thread before freeing the listeners it polls.
 */
#pragma once

// An X session manager for tests: it speaks XSMP through libSM and libICE, as the desktops'
// session managers do, to the programs started with its address in SESSION_MANAGER. It accepts
// clients and, when asked, ends the session: "save yourself" with shutdown, and "die" once the
// client has saved.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

namespace tolvan {

class TestSessionManager {
public:
    TestSessionManager()
    {
        IceSetIOErrorHandler([](IceConn) {}); // the default handler ends the process
        // Protocol errors are swallowed as well, instead of going to the default handler.
        IceSetErrorHandler([](IceConn, Bool, int, unsigned long, int, int, IcePointer) {});
        char error[256] = {};
        // On any setup failure the constructor returns early: address_ stays empty and no thread
        // starts. The host-based authentication callback admits every host.
        if (!SmsInitialize("Tolvan tests", "1.0", &TestSessionManager::newClient, this,
                           [](char *) -> Bool { return True; }, sizeof error, error))
            return;
        int count = 0;
        if (!IceListenForConnections(&count, &listeners_, sizeof error, error))
            return;
        // Every listener admits any host, but only the first whose address starts with "local/" is
        // kept. It becomes the address handed to clients and the only listener serve polls.
        for (int i = 0; i < count; ++i) {
            char *address = IceGetListenConnectionString(listeners_[i]);
            IceSetHostBasedAuthProc(listeners_[i], [](char *) -> Bool { return True; });
            if (std::strncmp(address, "local/", 6) == 0 && address_.empty()) {
                address_ = address;
                listener_ = listeners_[i];
            }
            // The connection string is allocated by libICE and freed with free.
            std::free(address);
        }
        listenerCount_ = count;
        if (listener_)
            thread_ = std::thread([this] { serve(); });
    }

    ~TestSessionManager()
    {
        // serve checks stop_ at least every 50 ms, so the join returns quickly. The listeners are
        // freed only after the join, because serve polls listener_.
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (listeners_)
            IceFreeListenObjs(listenerCount_, listeners_);
    }

    TestSessionManager(const TestSessionManager &) = delete;
    TestSessionManager &operator=(const TestSessionManager &) = delete;

    // The value of SESSION_MANAGER for the clients; empty when the manager could not listen.
    const std::string &address() const { return address_; }
    bool hasClient() const { return registered_; }
    bool clientSaved() const { return saved_; }

    // Ends the session: the client is asked to save for a shutdown, then told to die.
    void endSession() { endAsked_ = true; }

private:
    // Called by libSM when a client opens the session protocol. It fills in every callback and
    // keeps this connection as the single client_, replacing any earlier one.
    static Status newClient(SmsConn connection, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks,
                            char **)
    {
        auto *self = static_cast<TestSessionManager *>(data);
        self->client_ = connection;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
                | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
                | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
                | SmsGetPropertiesProcMask;
        // The client's previous id is freed and a new one is generated; if generation fails, a
        // fixed id is sent, because the reply needs one.
        callbacks->register_client.callback = [](SmsConn connection, SmPointer data, char *previousId) -> Status {
            std::free(previousId);
            char *id = SmsGenerateClientID(connection);
            SmsRegisterClientReply(connection, id ? id : const_cast<char *>("tolvan-test-client"));
            std::free(id);
            static_cast<TestSessionManager *>(data)->registered_ = true;
            return 1;
        };
        callbacks->register_client.manager_data = self;
        // Interaction is granted at once and phase-two saves are allowed at once, so a client
        // never waits on the manager.
        callbacks->interact_request.callback = [](SmsConn connection, SmPointer, int) { SmsInteract(connection); };
        callbacks->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
        // Saves requested by the client itself are ignored; only endSession starts a save.
        callbacks->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
        callbacks->save_yourself_phase2_request.callback = [](SmsConn connection, SmPointer) {
            SmsSaveYourselfPhase2(connection);
        };
        // saved_ is what lets serve send die.
        callbacks->save_yourself_done.callback = [](SmsConn, SmPointer data, Bool) {
            static_cast<TestSessionManager *>(data)->saved_ = true;
        };
        callbacks->save_yourself_done.manager_data = self;
        callbacks->close_connection.callback = [](SmsConn, SmPointer data, int count, char **reasons) {
            SmFreeReasons(count, reasons);
            static_cast<TestSessionManager *>(data)->closed_ = true;
        };
        callbacks->close_connection.manager_data = self;
        // libSM hands the property lists to these callbacks, which must free them.
        callbacks->set_properties.callback = [](SmsConn, SmPointer, int count, SmProp **properties) {
            for (int i = 0; i < count; ++i)
                SmFreeProperty(properties[i]);
            std::free(properties);
        };
        callbacks->delete_properties.callback = [](SmsConn, SmPointer, int count, char **names) {
            for (int i = 0; i < count; ++i)
                std::free(names[i]);
            std::free(names);
        };
        // Answers every property query with an empty list.
        callbacks->get_properties.callback = [](SmsConn connection, SmPointer) {
            SmsReturnProperties(connection, 0, nullptr);
        };
        return 1;
    }

    void serve()
    {
        bool saveSent = false;
        bool dieSent = false;
        while (!stop_) {
            // The descriptor list is rebuilt on each pass, because a connection may have been
            // accepted or closed in the last one.
            std::vector<pollfd> fds{{IceGetListenConnectionNumber(listener_), POLLIN, 0}};
            if (connection_)
                fds.push_back({IceConnectionNumber(connection_), POLLIN, 0});
            // The 50 ms timeout keeps the loop turning when there is no traffic, so changes to
            // stop_ and endAsked_ are seen.
            if (::poll(fds.data(), fds.size(), 50) > 0) {
                if (fds[0].revents & POLLIN)
                    accept();
                // POLLHUP is handled too. Processing a hung-up connection returns an I/O error,
                // which closes the connection and forgets the client.
                if (connection_ && fds.size() > 1 && (fds[1].revents & (POLLIN | POLLHUP))
                    && IceProcessMessages(connection_, nullptr, nullptr) == IceProcessMessagesIOError) {
                    // Shutdown negotiation is turned off because the peer is already gone.
                    IceSetShutdownNegotiation(connection_, False);
                    IceCloseConnection(connection_);
                    connection_ = nullptr;
                    client_ = nullptr;
                }
            }
            // Sent once per serve run: a save for shutdown with SmSaveBoth, any interaction style,
            // and not fast.
            if (client_ && endAsked_ && registered_ && !saveSent) {
                SmsSaveYourself(client_, SmSaveBoth, True, SmInteractStyleAny, False);
                // The flush sends the message now instead of leaving it in libICE's buffer until
                // the next write.
                IceFlush(SmsGetIceConnection(client_));
                saveSent = true;
            }
            // Die is sent only after the client has reported its save done, and only once.
            if (client_ && saved_ && !dieSent) {
                SmsDie(client_);
                IceFlush(SmsGetIceConnection(client_));
                dieSent = true;
            }
        }
        if (connection_)
            IceCloseConnection(connection_);
    }

    void accept()
    {
        IceAcceptStatus status;
        IceConn connection = IceAcceptConnection(listener_, &status);
        if (!connection || status != IceAcceptSuccess)
            return;
        // The connection handshake is driven here for at most 10 seconds, by processing messages
        // until the connection leaves the pending state.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        IceConnectStatus state;
        while ((state = IceConnectionStatus(connection)) == IceConnectPending
               && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{IceConnectionNumber(connection), POLLIN, 0};
            if (::poll(&fd, 1, 100) > 0 && IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
                break;
        }
        // A connection that did not finish the handshake is closed and never handed to serve.
        if (IceConnectionStatus(connection) != IceConnectAccepted) {
            IceCloseConnection(connection);
            return;
        }
        connection_ = connection;
    }

    // Array filled by IceListenForConnections, freed in the destructor together with
    // listenerCount_.
    IceListenObj *listeners_ = nullptr;
    IceListenObj listener_ = nullptr;
    int listenerCount_ = 0;
    std::string address_;
    std::thread thread_;
    // Flags shared between the test thread and the serve thread.
    std::atomic<bool> stop_{false};
    std::atomic<bool> endAsked_{false};
    std::atomic<bool> registered_{false};
    std::atomic<bool> saved_{false};
    std::atomic<bool> closed_{false};
    // Used only on the serve thread.
    IceConn connection_ = nullptr;
    SmsConn client_ = nullptr;
};

} // namespace tolvan
