/*
 * Links the program's threads to libmosquitto's network thread through queues guarded by one
 * mutex. Topics and the announce function are set first, then start() prepares the client and runs
 * the thread. Callbacks on that thread put incoming messages in inbox_ and log lines in notices_,
 * which the caller drains with take_messages() and take_notices(). Commands travel the other way:
 * publish() sends at once or fills queue_, and the next successful connect empties it.
 */
#include "mqtt_link.h"

#include <mosquitto.h>

#include <cstring>

namespace panel {
namespace {

constexpr unsigned kFirstRetryS = 1;
constexpr unsigned kLongestRetryS = 30;
constexpr const char* kOnline = "online";
constexpr const char* kOffline = "offline";

// The library is set up once per process, whatever the number of links.
void init_library() {
  // A function-local static is initialised once even when threads race here, so later calls only
  // read it.
  static const int once = mosquitto_lib_init();
  (void)once;
}

}  // namespace

// Recovers the link from the user pointer, the `this` that start() hands to mosquitto_new(), and
// passes each C callback on to a private member.
struct LinkCallbacks {
  static void on_connect(struct mosquitto*, void* self, int rc, int, const mosquitto_property*) {
    static_cast<MqttLink*>(self)->connected(rc);
  }
  static void on_disconnect(struct mosquitto*, void* self, int rc, const mosquitto_property*) {
    static_cast<MqttLink*>(self)->disconnected(rc);
  }
  static void on_message(struct mosquitto*, void* self, const struct mosquitto_message* m, const mosquitto_property*) {
    static_cast<MqttLink*>(self)->received(m->topic, m->payload, m->payloadlen);
  }
  // The library's own errors (TLS among them) are the only way to hear why a connect failed.
  static void on_log(struct mosquitto*, void* self, int level, const char* text) {
    if (level == MOSQ_LOG_ERR) static_cast<MqttLink*>(self)->notice(std::string("MQTT: ") + text);
  }
};

MqttLink::MqttLink(const Mqtt& config, std::optional<Credentials> credentials)
    : config_(config), credentials_(std::move(credentials)) {}

// The network thread uses client_, so it has to be stopped before the client is destroyed.
MqttLink::~MqttLink() {
  stop();
  if (client_ != nullptr) mosquitto_destroy(client_);
}

// Only records the topic, once; connected(int) does the subscribing. That callback walks topics_
// without the lock, so topics have to be added before start().
void MqttLink::subscribe(const std::string& topic) {
  for (const std::string& t : topics_) {
    if (t == topic) return;
  }
  topics_.push_back(topic);
}

void MqttLink::on_connect(std::function<void()> announce) { announce_ = std::move(announce); }

bool MqttLink::start(std::string* error) {
  init_library();
  // A clean session leaves no subscriptions at the broker after a loss, which is why
  // connected(int) subscribes again each time.
  client_ = mosquitto_new(config_.client_id.c_str(), true, this);
  if (client_ == nullptr) {
    *error = "cannot make an MQTT client: " + std::string(std::strerror(errno));
    return false;
  }
  mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, config_.protocol == 5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311);
  mosquitto_connect_v5_callback_set(client_, LinkCallbacks::on_connect);
  mosquitto_disconnect_v5_callback_set(client_, LinkCallbacks::on_disconnect);
  mosquitto_message_v5_callback_set(client_, LinkCallbacks::on_message);
  mosquitto_log_callback_set(client_, LinkCallbacks::on_log);
  // The wait between attempts grows from 1 s and stops growing at 30 s.
  mosquitto_reconnect_delay_set(client_, kFirstRetryS, kLongestRetryS, true);
  const std::string will = availability_topic();
  // The will is part of the connect request, so it has to be set before connecting. The broker
  // publishes it when the link dies without a proper disconnect.
  int rc = mosquitto_will_set(client_, will.c_str(), static_cast<int>(std::strlen(kOffline)), kOffline, 1, true);
  if (rc == MOSQ_ERR_SUCCESS && credentials_) {
    rc = mosquitto_username_pw_set(client_, credentials_->username.c_str(), credentials_->password.c_str());
  }
  if (rc == MOSQ_ERR_SUCCESS && !config_.ca_file.empty()) {
    rc = mosquitto_tls_set(client_, config_.ca_file.c_str(), nullptr, nullptr, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
      *error = config_.ca_file + ": cannot use it as the broker's CA file: " + mosquitto_strerror(rc);
      return false;
    }
  }
  if (rc != MOSQ_ERR_SUCCESS) {
    *error = std::string("cannot set up the MQTT client: ") + mosquitto_strerror(rc);
    return false;
  }
  // A broker that is not up yet is tried again by the network thread, with the back-off.
  rc = mosquitto_connect_async(client_, config_.host.c_str(), config_.port, config_.keepalive_s);
  if (rc != MOSQ_ERR_SUCCESS) {
    notice("cannot reach the broker at " + config_.host + ":" + std::to_string(config_.port) + ": " +
           (rc == MOSQ_ERR_ERRNO ? std::strerror(errno) : mosquitto_strerror(rc)) + "; trying again");
  }
  rc = mosquitto_loop_start(client_);
  if (rc != MOSQ_ERR_SUCCESS) {
    *error = std::string("cannot start the MQTT thread: ") + mosquitto_strerror(rc);
    return false;
  }
  // Marked only after the thread runs: after a failed start(), stop() returns early and the
  // destructor just destroys the client.
  std::lock_guard<std::mutex> hold(lock_);
  started_ = true;
  return true;
}

void MqttLink::stop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!started_) return;
    // Cleared before disconnecting, so that disconnected() sees a wanted end and does not report a
    // lost broker. The lock is released here because connected() and the callbacks take it again.
    started_ = false;
  }
  if (connected()) {
    const std::string will = availability_topic();
    // A proper disconnect makes the broker discard the will, so "offline" has to be published
    // explicitly.
    mosquitto_publish_v5(client_, nullptr, will.c_str(), static_cast<int>(std::strlen(kOffline)), kOffline, 1, true, nullptr);
  }
  mosquitto_disconnect(client_);
  // Without force this waits for the thread to end, which it does because of the disconnect before
  // it.
  mosquitto_loop_stop(client_, false);
}

Sent MqttLink::publish(const std::string& topic, const std::string& payload, bool retain) {
  std::unique_lock<std::mutex> hold(lock_);
  if (connected_) {
    // The library may log an error from inside the call, and notice() would then take lock_ again;
    // the mutex is not recursive.
    hold.unlock();
    const int rc = mosquitto_publish_v5(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                                        config_.qos, retain, nullptr);
    if (rc == MOSQ_ERR_SUCCESS) return Sent::Now;
    // A send that failed although connected is handled like an offline one and waits for the next
    // connect.
    hold.lock();
  }
  if (config_.offline_queue == 0) return Sent::NotSent;
  Sent result = Sent::Queued;
  // With a limit of 2 and A, B waiting, C pushes out A and leaves B, C.
  if (queue_.size() >= static_cast<size_t>(config_.offline_queue)) {
    queue_.pop_front();
    result = Sent::QueuedDroppedOldest;
  }
  queue_.push_back({topic, {payload, retain}});
  return result;
}

// Does not look at connected_, which is still false while announce_ runs; publish() would queue
// there instead of sending.
void MqttLink::publish_now(const std::string& topic, const std::string& payload, bool retain) {
  mosquitto_publish_v5(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, retain, nullptr);
}

std::vector<Message> MqttLink::take_messages() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<Message> out(std::make_move_iterator(inbox_.begin()), std::make_move_iterator(inbox_.end()));
  inbox_.clear();
  return out;
}

std::vector<std::string> MqttLink::take_notices() {
  std::lock_guard<std::mutex> hold(lock_);
  // Drops are counted and told as one line per call. It is pushed directly because notice() would
  // lock again.
  if (dropped_ > 0) {
    notices_.push_back("fell behind the broker: dropped the oldest " + std::to_string(dropped_) + " messages");
    dropped_ = 0;
  }
  std::vector<std::string> out;
  // last_notice_ stays, so a repeated line remains suppressed after the list was taken.
  out.swap(notices_);
  return out;
}

bool MqttLink::connected() const {
  std::lock_guard<std::mutex> hold(lock_);
  return connected_;
}

void MqttLink::notice(const std::string& line) {
  std::lock_guard<std::mutex> hold(lock_);
  // Compares with the latest line only: A, A, B, A is kept as A, B, A.
  if (line == last_notice_) return;
  last_notice_ = line;
  notices_.push_back(line);
}

void MqttLink::connected(int rc) {
  if (rc != 0) {
    notice("the broker at " + config_.host + ":" + std::to_string(config_.port) + " refused the connection: " +
           (config_.protocol == 5 ? mosquitto_reason_string(rc) : mosquitto_connack_string(rc)) + "; trying again");
    return;
  }
  const std::string will = availability_topic();
  mosquitto_publish_v5(client_, nullptr, will.c_str(), static_cast<int>(std::strlen(kOnline)), kOnline, 1, true, nullptr);
  for (const std::string& t : topics_) mosquitto_subscribe_v5(client_, nullptr, t.c_str(), config_.qos, 0, nullptr);
  if (announce_) announce_();
  std::deque<std::pair<std::string, std::pair<std::string, bool>>> waiting;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The flag and the swap share one lock, so a command arriving meanwhile is either in the queue
    // taken here or sees the link as connected.
    connected_ = true;
    waiting.swap(queue_);
  }
  for (const auto& [topic, what] : waiting) {
    mosquitto_publish_v5(client_, nullptr, topic.c_str(), static_cast<int>(what.first.size()), what.first.data(),
                         config_.qos, what.second, nullptr);
  }
  notice("connected to the broker at " + config_.host + ":" + std::to_string(config_.port) +
         (waiting.empty() ? "" : "; sent the " + std::to_string(waiting.size()) + " commands kept while offline"));
}

void MqttLink::disconnected(int rc) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    connected_ = false;
    if (!started_) return;
  }
  notice("lost the broker at " + config_.host + ":" + std::to_string(config_.port) + " (" +
         (rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : std::string(mosquitto_strerror(rc))) +
         "); trying again, commands are kept until then");
}

void MqttLink::received(const char* topic, const void* payload, int length) {
  Message m;
  m.topic = topic;
  // The topic is still delivered without its payload, so the reader can show the value as unknown
  // instead of keeping an old one.
  if (static_cast<size_t>(length) > kMaxPayloadBytes) {
    m.too_long = true;
  } else if (length > 0) {
    m.payload.assign(static_cast<const char*>(payload), static_cast<size_t>(length));
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (inbox_.size() >= kMaxInbox) {
    inbox_.pop_front();
    ++dropped_;
  }
  inbox_.push_back(std::move(m));
}

}  // namespace panel
