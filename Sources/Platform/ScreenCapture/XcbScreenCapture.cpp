// The X11 backend of the screen capture layer. One xcb connection per grabber (a grabber is
// used from one capture thread); the lists open a short-lived connection of their own.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/composite.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/ScreenCapture/ScreenCapture.h"

namespace {
struct Conn {
  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  Conn() {
    int n = 0;
    c = xcb_connect(nullptr, &n);
    if (xcb_connection_has_error(c)) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < n && it.rem; i++) xcb_screen_next(&it);
    screen = it.rem ? it.data : nullptr;
  }
  ~Conn() {
    if (c) xcb_disconnect(c);
  }
  bool ok() const { return c && !xcb_connection_has_error(c) && screen; }
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
  }
  // The property's bytes (at most 64 KiB), empty when missing.
  std::string property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 16384), nullptr);
    std::string out;
    if (r && r->type != XCB_ATOM_NONE) {
      int len = xcb_get_property_value_length(r);
      out.assign(static_cast<const char*>(xcb_get_property_value(r)), len > 0 ? len : 0);
    }
    std::free(r);
    return out;
  }
};

ScreenCapture::Window describe(Conn& x, xcb_window_t w) {
  ScreenCapture::Window out;
  out.id = w;
  out.title = x.property(w, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"));
  if (out.title.empty()) out.title = x.property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
  // WM_CLASS holds "instance\0class\0".
  std::string cls = x.property(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
  size_t nul = cls.find('\0');
  if (nul != std::string::npos) out.app = cls.substr(nul + 1, cls.find('\0', nul + 1) - nul - 1);
  std::string pid = x.property(w, x.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
  if (pid.size() >= 4) std::memcpy(&out.pid, pid.data(), 4);
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, w), nullptr);
  if (g) {
    out.width = g->width;
    out.height = g->height;
  }
  std::free(g);
  return out;
}

struct QPointLike {
  int x = 0, y = 0;
};

// A shared-memory image the server writes one grab into. Frames read it in place; it stays
// mapped until the last frame reading it is gone, also after its grabber closed.
struct Segment {
  uint8_t* data = nullptr;
  size_t bytes = 0;
  ~Segment() {
    if (data) shmdt(data);
  }
};

// Reads a drawable's area into a small ring of shared-memory images and lends each frame its
// image, so a grab costs the server's write and nothing more here. An image is written again
// only once no frame holds it.
class ShmGrabber : public ScreenCapture::Grabber {
 public:
  ShmGrabber(std::unique_ptr<Conn> x, xcb_drawable_t drawable, int sx, int sy, int w, int h, xcb_pixmap_t pixmap)
      : x_(std::move(x)), drawable_(drawable), sx_(sx), sy_(sy), w_(w), h_(h), pixmap_(pixmap) {
    ready_ = free() != nullptr;
  }
  ~ShmGrabber() override {
    detach();
    if (pixmap_) xcb_free_pixmap(x_->c, pixmap_);
    xcb_flush(x_->c);
  }
  bool ready() const { return ready_; }
  void setCursor(bool on) override { cursor_ = on && placed_ && hasXfixes(); }
  // A window read directly (no Composite): where it lies is not followed, so no pointer is drawn.
  void unplaced() { placed_ = false; }
  int width() const override { return w_; }
  int height() const override { return h_; }
  FramePtr grab(FramePool&) override {
    Slot* slot = free();
    if (!slot) return nullptr;
    xcb_shm_get_image_reply_t* r = xcb_shm_get_image_reply(
        x_->c, xcb_shm_get_image(x_->c, drawable_, sx_, sy_, w_, h_, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, slot->seg, 0), nullptr);
    if (!r) return nullptr;
    std::free(r);
    if (cursor_) drawCursor(slot->mem->data);
    auto f = std::make_shared<CpuFrame>();
    // 24-bit visuals leave the fourth byte undefined: the upload makes every pixel opaque.
    f->format = CpuFrame::Format::BGRX;
    f->width = w_, f->height = h_;
    f->strides[0] = w_ * 4;
    f->lent[0] = slot->mem->data;
    f->lentSize[0] = slot->mem->bytes;
    f->hold = slot->mem;
    return f;
  }

 protected:
  Conn& conn() { return *x_; }
  // Where the image's top-left corner is on the root window.
  virtual QPointLike origin() { return {sx_, sy_}; }
  // A window's new size: Composite keeps handing out the pixmap named at the old size, so a
  // fresh one is named and the ring made again at the new size.
  void renamePixmap(xcb_window_t window, int w, int h) {
    detach();
    if (pixmap_) xcb_free_pixmap(x_->c, pixmap_);
    pixmap_ = xcb_generate_id(x_->c);
    xcb_generic_error_t* e = xcb_request_check(x_->c, xcb_composite_name_window_pixmap_checked(x_->c, window, pixmap_));
    if (e) {
      std::free(e);
      pixmap_ = 0;
      return;
    }
    drawable_ = pixmap_;
    w_ = w, h_ = h;
  }

 private:
  // The engine holds one pending frame and uploads another: a few images are plenty.
  static constexpr size_t kRing = 4;
  struct Slot {
    std::shared_ptr<Segment> mem;
    xcb_shm_seg_t seg = 0;
  };

  bool hasXfixes() {
    xcb_xfixes_query_version_reply_t* v =
        xcb_xfixes_query_version_reply(x_->c, xcb_xfixes_query_version(x_->c, 4, 0), nullptr);
    const bool ok = v != nullptr;
    std::free(v);
    return ok;
  }

  // The pointer, as the server shows it, blended into the grabbed image (premultiplied over
  // opaque), clipped to the image.
  void drawCursor(uint8_t* image) {
    xcb_xfixes_get_cursor_image_reply_t* c =
        xcb_xfixes_get_cursor_image_reply(x_->c, xcb_xfixes_get_cursor_image(x_->c), nullptr);
    if (!c) return;
    const QPointLike at = origin();
    const int left = c->x - c->xhot - at.x, top = c->y - c->yhot - at.y;
    const uint32_t* px = xcb_xfixes_get_cursor_image_cursor_image(c);
    for (int y = std::max(0, -top); y < c->height && top + y < h_; ++y)
      for (int x = std::max(0, -left); x < c->width && left + x < w_; ++x) {
        const uint32_t s = px[size_t(y) * c->width + size_t(x)];
        const uint32_t a = s >> 24;
        if (!a) continue;
        uint8_t* d = image + (size_t(top + y) * size_t(w_) + size_t(left + x)) * 4;
        for (int i = 0; i < 3; ++i) d[i] = uint8_t(((s >> (8 * i)) & 0xff) + d[i] * (255 - a) / 255);
      }
    std::free(c);
  }

  // An image no frame holds, made when the ring has room; none when every one is held.
  Slot* free() {
    for (Slot& s : ring_)
      if (s.mem.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);  // the last reader is done with it
        return &s;
      }
    if (ring_.size() >= kRing) return nullptr;
    Slot s;
    if (!attach(s)) return nullptr;
    ring_.push_back(std::move(s));
    return &ring_.back();
  }
  bool attach(Slot& s) {
    auto mem = std::make_shared<Segment>();
    mem->bytes = static_cast<size_t>(w_) * h_ * 4;
    int id = shmget(IPC_PRIVATE, mem->bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* at = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);  // goes away with the last detach, also after a crash
    if (at == reinterpret_cast<void*>(-1)) return false;
    mem->data = static_cast<uint8_t*>(at);
    s.seg = xcb_generate_id(x_->c);
    xcb_generic_error_t* e = xcb_request_check(x_->c, xcb_shm_attach_checked(x_->c, s.seg, id, 0));
    const bool attached = !e;
    std::free(e);
    if (!attached) return false;
    s.mem = std::move(mem);
    return true;
  }
  // The server lets go of every image; frames still holding one keep reading it.
  void detach() {
    for (Slot& s : ring_) xcb_shm_detach(x_->c, s.seg);
    ring_.clear();
  }

  std::unique_ptr<Conn> x_;
  xcb_drawable_t drawable_;
  int sx_, sy_, w_, h_;
  xcb_pixmap_t pixmap_;
  std::vector<Slot> ring_;
  bool ready_ = false;
  bool cursor_ = false, placed_ = true;
};

// A window read from its Composite pixmap, following the window's size.
class WindowGrabber : public ShmGrabber {
 public:
  WindowGrabber(std::unique_ptr<Conn> x, xcb_window_t window, int w, int h, xcb_pixmap_t pixmap)
      : ShmGrabber(std::move(x), pixmap, 0, 0, w, h, pixmap), window_(window) {}
  FramePtr grab(FramePool& pool) override {
    // A geometry round trip every few frames is enough to follow a drag.
    if (frames_++ % 8 == 0) {
      xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(conn().c, xcb_get_geometry(conn().c, window_), nullptr);
      if (!g) return nullptr;  // the window is gone
      int w = g->width, h = g->height;
      std::free(g);
      if (w > 0 && h > 0 && (w != width() || h != height())) renamePixmap(window_, w, h);
      xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
          conn().c, xcb_translate_coordinates(conn().c, window_, conn().screen->root, 0, 0), nullptr);
      if (t) at_ = {t->dst_x, t->dst_y};
      std::free(t);
    }
    return ShmGrabber::grab(pool);
  }

 protected:
  QPointLike origin() override { return at_; }

 private:
  xcb_window_t window_;
  uint64_t frames_ = 0;
  QPointLike at_;
};

bool hasShm(Conn& x) {
  xcb_shm_query_version_reply_t* r = xcb_shm_query_version_reply(x.c, xcb_shm_query_version(x.c), nullptr);
  bool ok = r != nullptr;
  std::free(r);
  return ok;
}
}  // namespace

std::vector<ScreenCapture::Display> ScreenCapture::displays() {
  std::vector<Display> out;
  Conn x;
  if (!x.ok()) return out;
  xcb_randr_get_screen_resources_current_reply_t* res = xcb_randr_get_screen_resources_current_reply(
      x.c, xcb_randr_get_screen_resources_current(x.c, x.screen->root), nullptr);
  if (res) {
    xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(res);
    int n = xcb_randr_get_screen_resources_current_outputs_length(res);
    for (int i = 0; i < n; i++) {
      xcb_randr_get_output_info_reply_t* info =
          xcb_randr_get_output_info_reply(x.c, xcb_randr_get_output_info(x.c, outputs[i], res->config_timestamp), nullptr);
      if (info && info->crtc != XCB_NONE) {
        xcb_randr_get_crtc_info_reply_t* crtc =
            xcb_randr_get_crtc_info_reply(x.c, xcb_randr_get_crtc_info(x.c, info->crtc, res->config_timestamp), nullptr);
        if (crtc && crtc->width > 0 && crtc->height > 0) {
          Display d;
          d.id = outputs[i];
          d.name.assign(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info)),
                        xcb_randr_get_output_info_name_length(info));
          d.x = crtc->x;
          d.y = crtc->y;
          d.width = crtc->width;
          d.height = crtc->height;
          out.push_back(d);
        }
        std::free(crtc);
      }
      std::free(info);
    }
    std::free(res);
  }
  if (out.empty()) {  // no RandR outputs (a bare server): the whole root is one display
    Display d;
    d.name = "screen";
    d.width = x.screen->width_in_pixels;
    d.height = x.screen->height_in_pixels;
    out.push_back(d);
  }
  return out;
}

std::vector<ScreenCapture::Window> ScreenCapture::windows() {
  std::vector<Window> out;
  Conn x;
  if (!x.ok()) return out;
  std::string list = x.property(x.screen->root, x.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
  std::vector<xcb_window_t> ids(list.size() / 4);
  if (!ids.empty()) std::memcpy(ids.data(), list.data(), ids.size() * 4);
  if (ids.empty()) {
    // No window manager: the root's mapped children that carry a name.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.screen->root), nullptr);
    if (tree) {
      xcb_window_t* kids = xcb_query_tree_children(tree);
      for (int i = 0; i < xcb_query_tree_children_length(tree); i++) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, kids[i]), nullptr);
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) ids.push_back(kids[i]);
        std::free(a);
      }
      std::free(tree);
    }
  }
  for (xcb_window_t w : ids) {
    Window d = describe(x, w);
    if (!d.title.empty() && d.width > 0 && d.height > 0) out.push_back(d);
  }
  return out;
}

std::unique_ptr<ScreenCapture::Grabber> ScreenCapture::openArea(int sx, int sy, int w, int h) {
  auto x = std::make_unique<Conn>();
  if (!x->ok() || w <= 0 || h <= 0 || !hasShm(*x)) return nullptr;
  xcb_window_t root = x->screen->root;
  auto g = std::make_unique<ShmGrabber>(std::move(x), root, sx, sy, w, h, 0);
  if (!g->ready()) return nullptr;
  return g;
}

std::unique_ptr<ScreenCapture::Grabber> ScreenCapture::openWindow(uint32_t id) {
  auto x = std::make_unique<Conn>();
  if (!x->ok() || !hasShm(*x)) return nullptr;
  xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(x->c, xcb_get_geometry(x->c, id), nullptr);
  if (!geo) return nullptr;
  int w = geo->width, h = geo->height;
  std::free(geo);
  if (w <= 0 || h <= 0) return nullptr;
  // Redirected windows keep their whole picture in an off-screen pixmap; without Composite
  // the window itself is read (covered parts then show what covers them).
  xcb_composite_query_version_reply_t* cv =
      xcb_composite_query_version_reply(x->c, xcb_composite_query_version(x->c, 0, 4), nullptr);
  if (cv) {
    std::free(cv);
    xcb_composite_redirect_window(x->c, id, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_pixmap_t pixmap = xcb_generate_id(x->c);
    xcb_generic_error_t* e = xcb_request_check(x->c, xcb_composite_name_window_pixmap_checked(x->c, id, pixmap));
    if (!e) {
      auto g = std::make_unique<WindowGrabber>(std::move(x), id, w, h, pixmap);
      if (!g->ready()) return nullptr;
      return g;
    }
    std::free(e);
  }
  auto g = std::make_unique<ShmGrabber>(std::move(x), id, 0, 0, w, h, 0);
  if (!g->ready()) return nullptr;
  g->unplaced();
  return g;
}
