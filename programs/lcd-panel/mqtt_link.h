// The panel's connection to an MQTT broker (libmosquitto, its own network thread): TLS with a CA
// file, a user name and password, MQTT 3.1.1 or 5, the availability topic as last will
// ("offline", retained) and "online" on every connect, reconnection with capped exponential
// back-off, subscriptions renewed on every connect (so retained states come again), and commands
// kept while offline in a bounded queue, oldest dropped, each drop told.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "panel_config.h"

struct mosquitto;

namespace panel {

struct Message {
  std::string topic;
  std::string payload;
  bool too_long = false;  // the payload was over kMaxPayloadBytes and is left out
};

// Payloads beyond this are not taken: no state of ours needs more.
constexpr size_t kMaxPayloadBytes = 64 * 1024;
// Messages waiting for the main loop; a burst beyond it drops the oldest (each topic keeps its newest).
constexpr size_t kMaxInbox = 20000;

enum class Sent { Now, Queued, QueuedDroppedOldest, NotSent };

class MqttLink {
 public:
  // `on_connect` runs on the network thread after each connect, once subscriptions are renewed:
  // the place to publish retained announcements.
  MqttLink(const Mqtt& config, std::optional<Credentials> credentials);
  ~MqttLink();
  MqttLink(const MqttLink&) = delete;
  MqttLink& operator=(const MqttLink&) = delete;

  void subscribe(const std::string& topic);
  void on_connect(std::function<void()> announce);
  // Starts the network thread; false with the reason when the client cannot be set up at all (a
  // broker that is not there yet is not that: it is tried again).
  bool start(std::string* error);
  // Says "offline" on the availability topic and disconnects.
  void stop();

  // A command: sent now when connected, else queued (and sent in order after the next connect).
  Sent publish(const std::string& topic, const std::string& payload, bool retain);
  // An announcement that only makes sense while connected (retained states, discovery).
  void publish_now(const std::string& topic, const std::string& payload, bool retain);

  std::vector<Message> take_messages();
  // Lines for the log: connects, losses, refusals, TLS failures, drops; each said once until it changes.
  std::vector<std::string> take_notices();
  bool connected() const;
  std::string availability_topic() const { return config_.base_topic + "/availability"; }

 private:
  friend struct LinkCallbacks;  // libmosquitto's callbacks, on its thread
  void connected(int rc);
  void disconnected(int rc);
  void received(const char* topic, const void* payload, int length);
  void notice(const std::string& line);

  Mqtt config_;
  std::optional<Credentials> credentials_;
  struct mosquitto* client_ = nullptr;
  std::function<void()> announce_;
  std::vector<std::string> topics_;

  mutable std::mutex lock_;
  bool connected_ = false;
  bool started_ = false;
  std::deque<std::pair<std::string, std::pair<std::string, bool>>> queue_;
  std::deque<Message> inbox_;
  std::vector<std::string> notices_;
  std::string last_notice_;
  size_t dropped_ = 0;
};

}  // namespace panel
