/*
 * Runs one client's socket from the upgrade request to its end. `start` accepts or refuses it,
 * `on_read` decodes one message at a time, and `handle` routes it to one of the joined channels,
 * whose broadcasts and presence go out through the hub. Calls that come from other threads are
 * posted to the socket's strand, where the channels, the write queue and the open flag are used,
 * so the session needs no mutex. Everything sent over the open websocket passes through `enqueue`,
 * which keeps a single write in flight. A separate timer watches for changed rights and has every
 * subscriber check its channels again.
 */
#include "realtime/session.hpp"

#include "access/rights_changes.hpp"
#include "core/util.hpp"

#include <algorithm>
#include <functional>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/error.hpp>

#include <iostream>

namespace tovik::realtime {

namespace {

using nlohmann::json;
namespace http = beast::http;
namespace websocket = beast::websocket;

// Starts at 1 because the hub takes a sender of 0 to mean that there is none.
std::atomic<std::uint64_t> g_next_socket_id{1};

// Normal ends of a socket are not worth a log line.
void fail(beast::error_code ec, const char* what) {
    if (ec == net::error::operation_aborted || ec == websocket::error::closed || ec == beast::error::timeout ||
        ec == net::error::connection_reset || ec == net::error::eof || ec == net::error::broken_pipe ||
        ec == net::error::bad_descriptor || ec == http::error::end_of_stream)
        return;
    std::cerr << "realtime: " << what << ": " << ec.message() << "\n";
}

// A missing section, a missing name or a value of another type all count as false:
// {"broadcast":{"self":"true"}} does not set the flag, since "true" is text there.
bool flag(const json& config, const char* section, const char* name) {
    if (!config.is_object()) return false;
    auto s = config.find(section);
    if (s == config.end() || !s->is_object()) return false;
    auto v = s->find(name);
    return v != s->end() && v->is_boolean() && v->get<bool>();
}

// Gives empty text for a missing or non-text member, so callers cannot tell the two apart and
// treat them alike.
std::string text(const json& object, const char* name) {
    if (!object.is_object()) return {};
    auto v = object.find(name);
    return v != object.end() && v->is_string() ? v->get<std::string>() : std::string();
}

json reason(const std::string& why) { return json{{"reason", why}}; }

constexpr const char* k_refused_topic = "Unknown topic: only collab-<table>-<id> and presence-<project id> are served";
constexpr const char* k_no_access = "You do not have access to this topic";
constexpr const char* k_no_write = "You may not edit this record";

} // namespace

session::session(beast::tcp_stream&& stream, std::shared_ptr<realtime_service> service, std::shared_ptr<void> slot)
    : ws_(std::move(stream)),
      // A strand of the socket's own I/O context: handlers stay on the
      // socket's thread and never run two at a time, whatever thread posts.
      strand_(net::make_strand(
          static_cast<net::io_context&>(net::query(ws_.get_executor(), net::execution::context)))),
      service_(std::move(service)),
      slot_(std::move(slot)),
      id_(g_next_socket_id++) {
    // Counted from construction, so the comparison in `start` includes this socket: with a maximum
    // of 100, the 101st sees 101 and is refused. Refused sockets count as well until they are
    // destroyed.
    ++service_->open_sockets;
}

session::~session() { --service_->open_sockets; }

// The session must already be owned by a shared_ptr, since `shared_from_this` is used here. A
// query that cannot be parsed leaves key and version empty, and the checks below decide on that.
void session::start(http::request<http::string_body> req) {
    request_ = std::move(req);
    const std::string target(request_.target());
    const auto q = target.find('?');
    auto query = parse_query_string(q == std::string::npos ? std::string_view() : std::string_view(target).substr(q + 1));
    std::string apikey, vsn;
    if (query)
        for (const auto& [k, v] : *query) {
            if (k == "apikey") apikey = v;
            if (k == "vsn") vsn = v;
        }
    auto chosen = parse_version(vsn);
    net::dispatch(strand_, [self = shared_from_this(), ok_key = service_->rules.publishable_key_matches(apikey),
                            chosen, over = service_->open_sockets.load() > service_->max_sockets] {
        // The checks run before the websocket handshake, while a plain HTTP answer is still
        // possible. A wrong key is reported ahead of a wrong version, and both ahead of a full
        // service.
        if (!ok_key) return self->refuse(http::status::unauthorized, "Invalid API key");
        if (!chosen) return self->refuse(http::status::bad_request, "Unsupported protocol version");
        if (over) return self->refuse(http::status::service_unavailable, "Too many connections");
        self->version_ = *chosen;
        auto& limits = self->service_->limits;
        // A new socket gets the small limit; `apply_message_limit` raises it once a joined channel
        // allows edits.
        self->ws_.read_message_max(limits.max_control_message_bytes);
        // Whole messages: the library expects each frame to be one message,
        // and fragments would only add work on both sides.
        self->ws_.auto_fragment(false);
        websocket::stream_base::timeout t{};
        t.handshake_timeout = std::chrono::seconds(30);
        t.idle_timeout = limits.idle_timeout;
        // With pings on, a quiet peer that still answers them stays connected, and one that has
        // vanished runs into the idle timeout.
        t.keep_alive_pings = true;
        self->ws_.set_option(t);
        self->ws_.async_accept(self->request_,
                               net::bind_executor(self->strand_, beast::bind_front_handler(&session::on_accept, self)));
    });
}

// Answers over the TCP stream beneath the websocket, which has not been accepted yet. The response
// is a member because it must outlive the asynchronous write, and the handler's `self` keeps the
// session alive as long. Only the sending side is shut down afterwards, so the client can still
// read the answer.
void session::refuse(http::status status, const char* message) {
    refusal_ = std::make_shared<http::response<http::string_body>>(status, request_.version());
    refusal_->set(http::field::content_type, "application/json");
    refusal_->set(http::field::access_control_allow_origin, "*");
    refusal_->body() = json{{"message", message}}.dump();
    refusal_->keep_alive(false);
    refusal_->prepare_payload();
    auto& stream = beast::get_lowest_layer(ws_);
    stream.expires_after(std::chrono::seconds(10));
    http::async_write(stream, *refusal_,
                      net::bind_executor(strand_, [self = shared_from_this()](beast::error_code, std::size_t) {
                          beast::error_code ignored;
                          beast::get_lowest_layer(self->ws_).socket().shutdown(net::ip::tcp::socket::shutdown_send,
                                                                                 ignored);
                      }));
}

void session::on_accept(beast::error_code ec) {
    if (ec) return fail(ec, "accept");
    // Nothing reads the upgrade request after this, so its memory is given back for the life of
    // the socket.
    request_ = {};
    open_ = true;
    do_read();
}

// The next read starts only after `on_read` has dealt with the current message, so messages are
// handled one at a time and in the order they arrived.
void session::do_read() {
    ws_.async_read(buffer_, net::bind_executor(strand_, beast::bind_front_handler(&session::on_read, shared_from_this())));
}

void session::on_read(beast::error_code ec, std::size_t) {
    if (ec) {
        if (ec == websocket::error::message_too_big) std::cerr << "realtime: message over the size limit, closing\n";
        else fail(ec, "read");
        return cleanup();
    }
    const auto data = buffer_.cdata();
    // This view points into `buffer_` and ends with the first `consume`; the decoded message holds
    // its own copies.
    const std::string_view bytes(static_cast<const char*>(data.data()), data.size());
    // Large messages share one budget while they are parsed and handled.
    const bool large = bytes.size() > service_->limits.max_control_message_bytes;
    // Gives the share back on every way out of `on_read`, the early returns included.
    struct budget_share {
        std::atomic<std::size_t>* counter = nullptr;
        std::size_t bytes = 0;
        ~budget_share() {
            if (counter) counter->fetch_sub(bytes);
        }
    } share;
    if (large) {
        // Adding first and testing afterwards lets sockets on several threads see each other's
        // share. With a budget of 100 and 60 taken, a message of 50 makes 110 and is turned away,
        // and its 50 are returned on leaving.
        const std::size_t before = service_->decoding_bytes.fetch_add(bytes.size());
        share.counter = &service_->decoding_bytes;
        share.bytes = bytes.size();
        if (before + bytes.size() > service_->max_decoding_bytes) {
            buffer_.consume(buffer_.size());
            buffer_.shrink_to_fit();
            push(nullptr, "phoenix", "system", json{{"status", "error"}, {"message", "Server busy: message not delivered"}});
            // The push can itself close a socket that has fallen behind, so reading goes on only
            // if it is still open.
            if (open_) do_read();
            return;
        }
    }
    decode_result decoded;
    try {
        // The frame type picks the decoder; the negotiated version matters for text only.
        decoded = ws_.got_binary() ? decode_binary(bytes) : decode_text(bytes, version_);
    } catch (const std::exception& e) {
        // Out of memory, most likely: this socket goes, the service stays.
        std::cerr << "realtime: a message could not be read (" << e.what() << "); closing its socket\n";
        buffer_.consume(buffer_.size());
        return drop_connection();
    }
    buffer_.consume(buffer_.size());
    // A several-megabyte message should not pin its buffer for the rest of
    // the socket's life; idle sockets must stay small.
    if (buffer_.capacity() > 64 * 1024) buffer_.shrink_to_fit();
    if (decoded.message) {
        try {
            handle(*decoded.message);
        } catch (const std::exception& e) {
            // A fault of ours (the database, most likely) fails this message,
            // not the socket.
            std::cerr << "realtime: " << decoded.message->event << ": " << e.what() << "\n";
            reply(*decoded.message, false, reason("Internal error"));
        }
    } else {
        // Nothing to answer to without a ref; the client learns of its
        // mistake from the system message.
        push(nullptr, "phoenix", "system", json{{"status", "error"}, {"message", decoded.error}});
    }
    // Handling may have closed the socket. With no new read started, the session goes away once
    // the last handler holding it has finished.
    if (open_) do_read();
}

void session::handle(inbound& m) {
    if (m.topic == "phoenix") {
        if (m.event == "heartbeat") {
            // Answered before the recheck, so the heartbeat's reply is queued ahead of any notice
            // that a channel has ended.
            reply(m, true, json::object());
            // The heartbeat is also when idle channels learn that their
            // token expired or their session ended.
            recheck_all();
        }
        return;
    }
    if (m.event == "phx_join") return join(m);
    auto it = channels_.find(m.topic);
    // A differing `join_ref` marks a message from an earlier join of the topic: after a rejoin as
    // "7", a late message carrying "5" is unmatched. A message without a `join_ref` is taken to
    // mean the current join.
    if (it == channels_.end() || (!m.join_ref.is_null() && m.join_ref != it->second.join_ref)) {
        if (m.event != "phx_leave") return reply(m, false, reason("unmatched topic"));
        // Leaving what is already gone succeeds, and a late leave from an old join does not end
        // the newer one.
        return reply(m, true, json::object());
    }
    if (m.event == "phx_leave") return leave(m.topic, m);
    channel& ch = it->second;
    // Handled before the expiry check, so that a channel whose token has run out can still be
    // renewed.
    if (m.event == "access_token") return update_token(ch, m);
    if (expired(ch)) return end_channel(m.topic, "Token has expired");
    if (m.event == "broadcast" && m.is_broadcast) return broadcast(ch, m);
    if (m.event == "presence") return presence(ch, m);
    reply(m, false, reason("unknown event"));
}

// Everything that can refuse the join comes before the old channel is touched, so a refused second
// join leaves the first one working.
void session::join(inbound& m) {
    auto info = parse_topic(m.topic);
    if (!info) return reply(m, false, reason(k_refused_topic));
    const json& payload = m.payload;
    const json config = payload.is_object() && payload.contains("config") ? payload["config"] : json::object();
    if (config.is_object() && config.contains("postgres_changes") && config["postgres_changes"].is_array() &&
        !config["postgres_changes"].empty())
        return reply(m, false, reason("Database changes are not offered on this service"));
    // Only a new topic counts against the limit: at a maximum of 10 with 10 joined, a rejoin
    // passes and an eleventh topic does not.
    if (!channels_.contains(m.topic) && channels_.size() >= service_->limits.max_channels)
        return reply(m, false, reason("Too many channels on one connection"));
    auto resolved = service_->rules.resolve(text(payload, "access_token"));
    if (!resolved.value) return reply(m, false, reason(resolved.error));
    const rights may = service_->rules.rights_on(*resolved.value, *info);
    if (!may.read) return reply(m, false, reason(k_no_access));

    // A second join of a topic replaces the first (the library leaves and
    // joins again after a token refresh or a reconnect of the channel).
    if (channels_.contains(m.topic)) {
        service_->topics.unsubscribe(m.topic, id_);
        channels_.erase(m.topic);
    }
    channel ch;
    ch.join_ref = m.join_ref;
    ch.info = *info;
    ch.self = flag(config, "broadcast", "self");
    ch.ack = flag(config, "broadcast", "ack");
    // Presence is keyed by who the socket is, never by what it says it is;
    // an anonymous visitor has no key and shows no presence.
    ch.presence_key = resolved.value->who.user_id.value_or(std::string());
    ch.who = *resolved.value;
    ch.may = may;
    ch.checked = std::chrono::steady_clock::now();
    channels_.emplace(m.topic, std::move(ch));
    apply_message_limit();
    // The channel is already in the map, and later diffs are posted to the strand that is running
    // this function. They are therefore handled after it returns, behind the reply and the full
    // state, and they find the channel.
    json state = service_->topics.subscribe(m.topic, id_, weak_from_this());
    reply(m, true, json{{"postgres_changes", json::array()}});
    // The library applies presence diffs only after a full state for this
    // join, so every join gets one, empty or not.
    push(m.join_ref, m.topic, "presence_state", state);
}

void session::leave(const std::string& topic, const inbound& m) {
    service_->topics.unsubscribe(topic, id_);
    channels_.erase(topic);
    // The channel just left may have been the only one that allowed large messages.
    apply_message_limit();
    reply(m, true, json::object());
}

// A token that does not resolve or no longer allows reading ends the channel rather than leaving
// it on the old token. `ch` is destroyed by `end_channel`, so those paths return at once.
void session::update_token(channel& ch, const inbound& m) {
    auto resolved = service_->rules.resolve(text(m.payload, "access_token"));
    if (!resolved.value) return end_channel(m.topic, resolved.error);
    const rights may = service_->rules.rights_on(*resolved.value, ch.info);
    if (!may.read) return end_channel(m.topic, k_no_access);
    ch.who = *resolved.value;
    ch.may = may;
    ch.checked = std::chrono::steady_clock::now();
    apply_message_limit();
    // A token sent without a ref gets no answer, as the client could not match one to its request.
    if (!m.ref.is_null()) reply(m, true, json::object());
}

void session::broadcast(channel& ch, inbound& m) {
    // The event's size is a single byte in a binary frame. A text message can carry a longer name,
    // so it is stopped here, before it reaches the frame builder.
    if (m.user_event.size() > 255) return reply(m, false, reason("event name too long"));
    // On a record's channel every broadcast ("message" with document
    // changes, "awareness" with cursors and names) speaks for the record,
    // so it needs the right to edit it; "message" needs it anywhere.
    if (m.user_event == "message" || ch.info.what == topic_info::kind::collab) {
        const auto now = std::chrono::steady_clock::now();
        // Stored rights are reused within the window. Were it 5 seconds, with a check at second 0,
        // broadcasts at seconds 1 and 4 would use the stored answer and one at second 6 would ask
        // again and restart the window.
        if (now - ch.checked > service_->limits.write_recheck) {
            ch.may = service_->rules.rights_on(ch.who, ch.info);
            ch.checked = now;
            if (!ch.may.read) return end_channel(m.topic, k_no_access);
        }
        if (!ch.may.write) return reply(m, false, reason(k_no_write));
    }
    // Only the event name and payload are moved out; topic and refs stay in `m` because the reply
    // below needs them.
    auto message = std::make_shared<const broadcast_message>(m.topic, std::move(m.user_event), m.encoding,
                                                             std::move(m.user_payload));
    // Acknowledge before fanning out so that the sender's own copy (with
    // "self") never overtakes the acknowledgement.
    if (ch.ack) reply(m, true, json::object());
    service_->topics.publish(std::move(message), id_);
}

void session::presence(channel& ch, const inbound& m) {
    const std::string kind = text(m.payload, "event");
    if (kind == "track") {
        if (ch.presence_key.empty()) return reply(m, false, reason("Sign in to share presence"));
        // A missing payload, or one that is not an object, is tracked as an empty object.
        json meta = m.payload.is_object() && m.payload.contains("payload") && m.payload["payload"].is_object()
                        ? m.payload["payload"]
                        : json::object();
        // The size is that of the printed JSON in bytes, so {"a":1} counts as 7.
        if (meta.dump().size() > service_->limits.max_presence_bytes)
            return reply(m, false, reason("presence payload too large"));
        reply(m, true, json::object());
        service_->topics.track(m.topic, id_, ch.presence_key, std::move(meta));
    } else if (kind == "untrack") {
        reply(m, true, json::object());
        service_->topics.untrack(m.topic, id_);
    } else {
        reply(m, false, reason("unknown presence event"));
    }
}

// An expiry of 0 means the token does not run out. Otherwise it ends at the very second named:
// 1000 is expired when the clock reads 1000.
bool session::expired(const channel& ch) const { return ch.who.expires_at != 0 && ch.who.expires_at <= unix_now(); }

void session::recheck_all() {
    // Channels to end are gathered first because `end_channel` erases from the map this loop
    // walks. The topics are copied, as the map's own keys go with the erased entries.
    std::vector<std::pair<std::string, std::string>> ended;
    for (auto& [topic, ch] : channels_) {
        if (expired(ch)) {
            ended.emplace_back(topic, "Token has expired");
            continue;
        }
        // Losing only the right to write keeps the channel open; broadcasts that need it are then
        // refused, and the size limit below may drop.
        ch.may = service_->rules.rights_on(ch.who, ch.info);
        ch.checked = std::chrono::steady_clock::now();
        if (!ch.may.read) ended.emplace_back(topic, k_no_access);
    }
    for (const auto& [topic, why] : ended) end_channel(topic, why);
    apply_message_limit();
}

// The limit belongs to the whole socket, so one record channel with write access raises it for
// every message. Without such a channel it falls back to the control size. Call this after a
// change to the channels or their rights.
void session::apply_message_limit() {
    const bool edits = std::any_of(channels_.begin(), channels_.end(), [](const auto& entry) {
        return entry.second.info.what == topic_info::kind::collab && entry.second.may.write;
    });
    const auto& limits = service_->limits;
    ws_.read_message_max(edits ? limits.max_message_bytes : limits.max_control_message_bytes);
}

void session::recheck_rights() {
    net::post(strand_, [self = shared_from_this()] {
        // The socket may have closed between the call and this handler, hence the test on the
        // strand.
        if (self->open_) self->recheck_all();
    });
}

namespace {

// Compares a change counter with the value seen last, on a timer that each tick sets again. The
// checks themselves run on the sockets' own strands, as `recheck_rights` only posts.
class rights_watch : public std::enable_shared_from_this<rights_watch> {
public:
    rights_watch(std::shared_ptr<realtime_service> service, net::io_context& context)
        : service_(std::move(service)), timer_(context) {}

    void next() {
        timer_.expires_after(k_poll);
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->tick();
        });
    }

private:
    static constexpr std::chrono::milliseconds k_poll{200};
    static constexpr int k_second_look_polls = 5; // about a second later

    // A change triggers a check at once and another five polls later: seen at tick 10, it is
    // followed up at tick 15, one second on. A further change in between restarts the count, and
    // at 0 the countdown rests until the next change.
    void tick() {
        const auto now = access::rights_changes_seen();
        bool recheck = false;
        if (now != seen_) {
            seen_ = now;
            second_look_in_ = k_second_look_polls;
            recheck = true;
        } else if (second_look_in_ > 0 && --second_look_in_ == 0) {
            recheck = true;
        }
        if (recheck)
            for (const auto& s : service_->topics.all_subscribers()) s->recheck_rights();
        next();
    }

    std::shared_ptr<realtime_service> service_;
    net::steady_timer timer_;
    // Starts from the present count, so changes made before the watch began do not set off a
    // check.
    std::uint64_t seen_ = access::rights_changes_seen();
    int second_look_in_ = 0;
};

} // namespace

// Nobody keeps a handle to the watch: the pending timer handler owns it, and through it the
// service, until a wait ends with an error or the context discards the handler.
void watch_rights(const std::shared_ptr<realtime_service>& service, net::io_context& context) {
    std::make_shared<rights_watch>(service, context)->next();
}

// `topic` must not refer to the key inside `channels_`, because it is still used after the entry
// is erased. A topic that is not joined is ignored, so a repeated call does no harm.
void session::end_channel(const std::string& topic, const std::string& why) {
    auto it = channels_.find(topic);
    if (it == channels_.end()) return;
    // Copied before the erase, since both messages below must carry the `join_ref` of the channel
    // that has ended.
    const json join_ref = it->second.join_ref;
    service_->topics.unsubscribe(topic, id_);
    channels_.erase(it);
    push(join_ref, topic, "system", json{{"status", "error"}, {"extension", "system"}, {"message", why}});
    push(join_ref, topic, "phx_close", json::object());
}

void session::reply(const inbound& m, bool ok, const json& response) {
    auto f = std::make_shared<outbound_frame>();
    f->bytes = encode_reply(version_, m.join_ref, m.ref, m.topic, ok, response);
    enqueue(std::move(f));
}

void session::push(const json& join_ref, const std::string& topic, const std::string& event, const json& payload) {
    auto f = std::make_shared<outbound_frame>();
    // The ref is null because this message answers no request.
    f->bytes = encode(version_, join_ref, nullptr, topic, event, payload);
    enqueue(std::move(f));
}

void session::deliver_broadcast(std::shared_ptr<const broadcast_message> message, bool is_own) {
    net::post(strand_, [self = shared_from_this(), message = std::move(message), is_own] {
        auto it = self->channels_.find(message->topic());
        // The channel may have been left while this was waiting on the strand; the message is then
        // dropped.
        if (it == self->channels_.end()) return;
        if (is_own && !it->second.self) return;
        if (self->expired(it->second)) return self->end_channel(message->topic(), "Token has expired");
        // A null frame means this serialisation cannot carry the payload, and such a socket skips
        // the broadcast without notice. Otherwise the bytes are shared with the other recipients,
        // not copied.
        if (auto f = message->frame(self->version_)) self->enqueue(std::move(f));
    });
}

void session::deliver_presence(const std::string& topic, std::shared_ptr<const json> diff) {
    // The topic is captured by value because the caller's reference may be gone by the time the
    // handler runs.
    net::post(strand_, [self = shared_from_this(), topic, diff = std::move(diff)] {
        auto it = self->channels_.find(topic);
        if (it == self->channels_.end()) return;
        self->push(it->second.join_ref, topic, "presence_diff", *diff);
    });
}

void session::enqueue(std::shared_ptr<const outbound_frame> frame) {
    if (!open_) return;
    const auto& limits = service_->limits;
    // One frame larger than the whole allowance still goes out when nothing
    // else waits; a backlog beyond the allowance means the peer does not
    // keep up, and waiting longer would only grow it.
    if (!queue_.empty() &&
        (queue_.size() >= limits.max_queued_frames || queued_bytes_ + frame->bytes.size() > limits.max_queued_bytes)) {
        std::cerr << "realtime: a socket fell too far behind (" << queue_.size() << " frames, " << queued_bytes_
                  << " bytes waiting); closing it\n";
        return drop_connection();
    }
    queued_bytes_ += frame->bytes.size();
    queue_.push_back(std::move(frame));
    // The websocket permits one write at a time; while one is running, `on_write` starts the next.
    if (!writing_) do_write();
}

// The frame stays at the front of the queue until `on_write`, because the write reads from its
// bytes. Text or binary is set for each frame, as both kinds share the queue.
void session::do_write() {
    writing_ = true;
    const auto& f = queue_.front();
    ws_.binary(f->binary);
    ws_.async_write(net::buffer(f->bytes),
                    net::bind_executor(strand_, beast::bind_front_handler(&session::on_write, shared_from_this())));
}

void session::on_write(beast::error_code ec, std::size_t) {
    // Cleared first, so that `cleanup` on the error path may drop this frame too.
    writing_ = false;
    if (ec) {
        fail(ec, "write");
        return cleanup();
    }
    if (!queue_.empty()) {
        // The front is still the frame just written: `enqueue` adds at the back, and `cleanup`
        // spares the front during a write.
        queued_bytes_ -= queue_.front()->bytes.size();
        queue_.pop_front();
    }
    if (!queue_.empty() && open_) do_write();
}

// Cuts the TCP connection without a websocket close handshake, which a peer that has stopped
// reading might never complete. Pending reads and writes then finish with an error, and their
// handlers let go of the session.
void session::drop_connection() {
    cleanup();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).close();
}

void session::cleanup() {
    // A failed read, a failed write and `drop_connection` can all lead here for the same socket;
    // later calls find nothing left to do.
    if (!open_ && channels_.empty()) return;
    open_ = false;
    // Leaving the hub stops new deliveries, and those already posted find no channel and do
    // nothing.
    for (const auto& [topic, ch] : channels_) service_->topics.unsubscribe(topic, id_);
    channels_.clear();
    // Frames still queued are dropped; the one being written keeps its
    // bytes alive through the queue until its handler runs.
    while (queue_.size() > (writing_ ? 1u : 0u)) {
        queued_bytes_ -= queue_.back()->bytes.size();
        queue_.pop_back();
    }
}

} // namespace tovik::realtime
