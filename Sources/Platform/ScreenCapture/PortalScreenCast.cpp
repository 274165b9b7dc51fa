#include "Platform/ScreenCapture/PortalScreenCast.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/video/type-info.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
const char* kService = "org.freedesktop.portal.Desktop";
const char* kPath = "/org/freedesktop/portal/desktop";
const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr int kPortalTimeoutMs = 10 * 60 * 1000;  // the operator may take a while to choose

// One portal request: the call returns a request object whose Response signal carries the
// answer. Waits on the calling thread.
class Request : public QObject {
  Q_OBJECT
 public:
  uint response = 2;
  QVariantMap results;
  QEventLoop loop;

  // The method's answer, or none when the call failed, was cancelled or timed out.
  bool call(QDBusInterface& portal, const QString& method, QList<QVariant> args, QVariantMap options) {
    const QString token = "vl" + QString::number(QRandomGenerator::global()->generate());
    options["handle_token"] = token;
    args.append(options);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The request path is known in advance, so the answer cannot arrive before we listen.
    QString sender = bus.baseService().mid(1).replace('.', '_');
    QString path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    bus.connect(kService, path, "org.freedesktop.portal.Request", "Response", this, SLOT(answered(uint, QVariantMap)));
    QDBusMessage reply = portal.callWithArgumentList(QDBus::Block, method, args);
    if (reply.type() == QDBusMessage::ErrorMessage) return false;
    QTimer::singleShot(kPortalTimeoutMs, &loop, [this] { loop.quit(); });
    loop.exec();
    bus.disconnect(kService, path, "org.freedesktop.portal.Request", "Response", this, SLOT(answered(uint, QVariantMap)));
    return response == 0;
  }

 public slots:
  void answered(uint code, QVariantMap r) {
    response = code;
    results = std::move(r);
    loop.quit();
  }
};

// The newest picture of a PipeWire screen stream, copied out on the stream's thread.
class PipeWireGrabber : public ScreenCapture::Grabber {
 public:
  PipeWireGrabber(int fd, uint32_t node) {
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("vl-screen", nullptr);
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    pw_thread_loop_lock(loop_);
    if (pw_thread_loop_start(loop_) == 0) core_ = pw_context_connect_fd(context_, fd, nullptr, 0);
    else ::close(fd);
    if (core_) connect(node);
    pw_thread_loop_unlock(loop_);
  }
  ~PipeWireGrabber() override {
    if (loop_) pw_thread_loop_stop(loop_);
    if (stream_) pw_stream_destroy(stream_);
    if (core_) pw_core_disconnect(core_);
    if (context_) pw_context_destroy(context_);
    if (loop_) pw_thread_loop_destroy(loop_);
  }
  bool ready() const { return stream_ != nullptr; }
  int width() const override {
    std::lock_guard<std::mutex> g(m_);
    return w_;
  }
  int height() const override {
    std::lock_guard<std::mutex> g(m_);
    return h_;
  }
  FramePtr grab(FramePool& pool) override {
    std::lock_guard<std::mutex> g(m_);
    if (gone_ || w_ <= 0 || h_ <= 0 || latest_.empty()) return nullptr;
    FramePtr f = pool.get(CpuFrame::Format::BGRA, w_, h_);
    if (!f) return nullptr;
    for (int y = 0; y < h_; ++y)
      std::memcpy(f->planes[0].data() + int64_t(y) * f->strides[0], latest_.data() + int64_t(y) * w_ * 4, size_t(w_) * 4);
    return f;
  }

 private:
  void connect(uint32_t node) {
    static const pw_stream_events events = [] {
      pw_stream_events e{};
      e.version = PW_VERSION_STREAM_EVENTS;
      e.param_changed = [](void* self, uint32_t id, const spa_pod* param) { static_cast<PipeWireGrabber*>(self)->format(id, param); };
      e.process = [](void* self) { static_cast<PipeWireGrabber*>(self)->process(); };
      e.state_changed = [](void* self, pw_stream_state, pw_stream_state state, const char*) {
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) {
          auto* g = static_cast<PipeWireGrabber*>(self);
          std::lock_guard<std::mutex> lock(g->m_);
          g->gone_ = true;
        }
      };
      return e;
    }();
    stream_ = pw_stream_new(core_, "Varnlight screen",
                            pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!stream_) return;
    pw_stream_add_listener(stream_, &listener_, &events, this);
    uint8_t buffer[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    spa_rectangle least = SPA_RECTANGLE(1, 1), most = SPA_RECTANGLE(8192, 8192), def = SPA_RECTANGLE(1920, 1080);
    spa_fraction none = SPA_FRACTION(0, 1), slow = SPA_FRACTION(1, 1), fast = SPA_FRACTION(60, 1), rate = SPA_FRACTION(30, 1);
    const spa_pod* params[1] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(4, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&def, &least, &most), SPA_FORMAT_VIDEO_framerate,
        SPA_POD_CHOICE_RANGE_Fraction(&rate, &none, &fast), SPA_FORMAT_VIDEO_maxFramerate,
        SPA_POD_CHOICE_RANGE_Fraction(&rate, &slow, &fast)))};
    auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS);
    if (pw_stream_connect(stream_, PW_DIRECTION_INPUT, node, flags, params, 1) < 0) {
      pw_stream_destroy(stream_);
      stream_ = nullptr;
    }
  }
  void format(uint32_t id, const spa_pod* param) {
    if (!param || id != SPA_PARAM_Format) return;
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0) return;
    std::lock_guard<std::mutex> g(m_);
    w_ = static_cast<int>(info.size.width), h_ = static_cast<int>(info.size.height);
    rgb_ = info.format == SPA_VIDEO_FORMAT_RGBx;
    alpha_ = info.format == SPA_VIDEO_FORMAT_BGRA;
    latest_.clear();
  }
  // Stream thread: the newest buffer replaces the kept picture; a row stride below the width
  // is never read past.
  void process() {
    pw_buffer* b = pw_stream_dequeue_buffer(stream_);
    if (!b) return;
    spa_buffer* buf = b->buffer;
    if (buf->n_datas > 0 && buf->datas[0].data && buf->datas[0].chunk) {
      const spa_data& d = buf->datas[0];
      std::lock_guard<std::mutex> g(m_);
      const int64_t row = int64_t(w_) * 4, stride = d.chunk->stride;
      const uint64_t size = d.chunk->size, offset = d.chunk->offset;
      if (w_ > 0 && h_ > 0 && stride >= row && offset + uint64_t(stride) * uint64_t(h_ - 1) + uint64_t(row) <= d.maxsize &&
          size >= uint64_t(row)) {
        latest_.resize(size_t(row) * size_t(h_));
        const auto* src = static_cast<const uint8_t*>(d.data) + offset;
        for (int y = 0; y < h_; ++y) {
          uint8_t* out = latest_.data() + int64_t(y) * row;
          std::memcpy(out, src + int64_t(y) * stride, size_t(row));
          for (int x = 0; x < w_; ++x) {
            uint8_t* p = out + x * 4;
            if (rgb_) std::swap(p[0], p[2]);
            if (!alpha_) p[3] = 255;
          }
        }
      }
    }
    pw_stream_queue_buffer(stream_, b);
  }

  pw_thread_loop* loop_ = nullptr;
  pw_context* context_ = nullptr;
  pw_core* core_ = nullptr;
  pw_stream* stream_ = nullptr;
  spa_hook listener_{};
  mutable std::mutex m_;
  int w_ = 0, h_ = 0;
  bool rgb_ = false, alpha_ = false, gone_ = false;
  std::vector<uint8_t> latest_;
};
}  // namespace

bool ScreenCapture::portalSession() {
  const char* type = std::getenv("XDG_SESSION_TYPE");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (type && std::strcmp(type, "wayland") == 0) || (wayland && *wayland);
}

ScreenCapture::PortalResult ScreenCapture::openPortal(bool window, const std::string& restoreToken) {
  PortalResult out;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    out.error = "no session bus";
    return out;
  }
  QDBusInterface portal(kService, kPath, kScreenCast, bus);
  if (!portal.isValid()) {
    out.error = "no screen-cast portal";
    return out;
  }
  Request create;
  QVariantMap options{{"session_handle_token", "vls" + QString::number(QRandomGenerator::global()->generate())}};
  if (!create.call(portal, "CreateSession", {}, options)) {
    out.error = "the portal refused a session";
    return out;
  }
  QDBusObjectPath session(create.results.value("session_handle").toString());
  Request select;
  QVariantMap sources{{"types", uint(window ? 2 : 1)}, {"multiple", false}, {"cursor_mode", uint(2)}, {"persist_mode", uint(2)}};
  if (!restoreToken.empty()) sources["restore_token"] = QString::fromStdString(restoreToken);
  if (!select.call(portal, "SelectSources", {QVariant::fromValue(session)}, sources)) {
    out.error = "nothing was chosen";
    return out;
  }
  Request start;
  if (!start.call(portal, "Start", {QVariant::fromValue(session), QString()}, {})) {
    out.error = "nothing was chosen";
    return out;
  }
  out.restoreToken = start.results.value("restore_token").toString().toStdString();
  // streams: a(ua{sv}); the first stream's node.
  uint node = 0;
  const QDBusArgument streams = start.results.value("streams").value<QDBusArgument>();
  streams.beginArray();
  if (!streams.atEnd()) {
    streams.beginStructure();
    QVariantMap props;
    streams >> node >> props;
    streams.endStructure();
  }
  streams.endArray();
  QDBusReply<QDBusUnixFileDescriptor> remote =
      portal.call("OpenPipeWireRemote", QVariant::fromValue(session), QVariantMap{});
  if (!remote.isValid() || !node) {
    out.error = "the portal gave no stream";
    return out;
  }
  auto g = std::make_unique<PipeWireGrabber>(::dup(remote.value().fileDescriptor()), node);
  if (!g->ready()) {
    out.error = "the screen stream could not be connected";
    return out;
  }
  out.grabber = std::move(g);
  return out;
}

#include "PortalScreenCast.moc"
