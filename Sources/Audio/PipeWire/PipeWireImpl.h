#pragma once
// The backend's shared state: the connection and the registry mirror. The mirror is written
// on the loop thread and read on the main thread under `mirror`.
#include <pipewire/pipewire.h>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Audio/PipeWire/PipeWireBackend.h"

struct PipeWireBackend::Impl {
  struct Node {
    uint32_t serial = 0;
    std::string name, description;
    uint32_t card = 0;
    bool output = false, input = false;
  };
  struct Card {
    std::string formFactor, bus, port;
  };
  struct Bound;
  struct Token {};

  ~Impl();
  // Tells the main thread's observers, once per burst of registry events.
  void changed();

  PipeWireBackend* owner = nullptr;
  pw_thread_loop* loop = nullptr;
  pw_context* context = nullptr;
  pw_core* core = nullptr;
  pw_registry* registry = nullptr;
  spa_hook coreListener{}, registryListener{};
  std::list<Bound> bound;  // loop thread
  int syncSeq = 0;
  bool synced = false;
  std::atomic<bool> broken{false};
  std::atomic<bool> announcePending{false};
  std::shared_ptr<Token> token = std::make_shared<Token>();

  std::mutex mirror;
  std::map<uint32_t, Node> nodes;  // by global id
  std::map<uint32_t, Card> cards;  // by global id
  std::string defaultSink;
};
