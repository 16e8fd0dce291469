// The window's own X11 or Wayland connection, for what SDL 2 does not offer.
// Sections: display queries, X11, Wayland, the window's calls.
#include "native_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <ctime>
#endif

namespace plat {

// ---- display queries

std::string X11Resources() {
  std::string db;
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return db;
  if (Display* d = XOpenDisplay(nullptr)) {
    if (const char* s = XResourceManagerString(d)) db = s;
    XCloseDisplay(d);
  }
#endif
  return db;
}

std::vector<TRect> X11Monitors() {
  std::vector<TRect> out;
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return out;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return out;
  int event = 0, error = 0, major = 0, minor = 0;
  if (XRRQueryExtension(d, &event, &error) && XRRQueryVersion(d, &major, &minor) &&
      major * 100 + minor >= 105) {
    int n = 0;
    XRRMonitorInfo* m = XRRGetMonitors(d, DefaultRootWindow(d), True, &n);
    for (int i = 0; m && i < n; ++i)
      out.push_back({m[i].x, m[i].y, m[i].x + m[i].width, m[i].y + m[i].height});
    if (m) XRRFreeMonitors(m);
  }
  XCloseDisplay(d);
#endif
  return out;
}

#if defined(SDL_VIDEO_DRIVER_WAYLAND)
namespace {
struct OutputQuery {
  wl_output* output = nullptr;
  int scale = 0;

  static void Global(void* data, wl_registry* r, std::uint32_t name, const char* iface,
                     std::uint32_t version) {
    auto* self = static_cast<OutputQuery*>(data);
    // wl_output tells its scale from version 2 on.
    if (!self->output && version >= 2 && std::strcmp(iface, wl_output_interface.name) == 0) {
      self->output = static_cast<wl_output*>(wl_registry_bind(r, name, &wl_output_interface, 2));
      wl_output_add_listener(self->output, &kOutput, self);
    }
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

  static void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {}
  static void Mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
  static void Done(void*, wl_output*) {}
  static void Scale(void* data, wl_output*, std::int32_t factor) {
    static_cast<OutputQuery*>(data)->scale = factor;
  }
  static constexpr wl_output_listener kOutput{Geometry, Mode, Done, Scale, {}, {}};
};
}  // namespace
#endif

int WaylandOutputScale() {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "wayland") != 0) return 0;
  wl_display* d = wl_display_connect(nullptr);
  if (!d) return 0;
  OutputQuery q;
  wl_registry* registry = wl_display_get_registry(d);
  wl_registry_add_listener(registry, &OutputQuery::kRegistry, &q);
  // The first round brings the globals, the second the output's events.
  if (wl_display_roundtrip(d) >= 0 && q.output) wl_display_roundtrip(d);
  if (q.output) wl_output_destroy(q.output);
  wl_registry_destroy(registry);
  wl_display_disconnect(d);
  return q.scale > 0 ? q.scale : 0;
#else
  return 0;
#endif
}

// ---- X11

#if defined(SDL_VIDEO_DRIVER_X11)
struct NativeWindow::X11 {
  Display* dpy = nullptr;
  Window win = 0;
  Window root = 0;
  Window clock = 0;        // an unmapped window whose property changes tell the server's time
  bool tookFocus = false;  // the focus on the window is the pointer's, set by FollowPointerFocus

  Atom Intern(const char* name) { return XInternAtom(dpy, name, False); }

  // Whether a window manager runs and lists the hint in _NET_SUPPORTED.
  bool Supported(const char* hint) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, root, Intern("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &rest, &data) != Success)
      return false;
    const bool wm = data && count == 1 && format == 32;
    if (data) XFree(data);
    if (!wm) return false;
    data = nullptr;
    if (XGetWindowProperty(dpy, root, Intern("_NET_SUPPORTED"), 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &rest, &data) != Success)
      return false;
    const Atom want = Intern(hint);
    bool found = false;
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; data && format == 32 && i < count && !found; ++i) found = atoms[i] == want;
    if (data) XFree(data);
    return found;
  }

  void SendToRoot(const char* message, long l0, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = Intern(message);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }

  // The server's time now: a property change on a window only we listen to comes back stamped.
  Time ServerTime() {
    if (!clock) {
      XSetWindowAttributes a{};
      a.event_mask = PropertyChangeMask;
      clock = XCreateWindow(dpy, root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    }
    const Atom atom = Intern("_KOLU_TIME");
    XChangeProperty(dpy, clock, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(dpy, clock, PropertyChangeMask, &e);
    return e.xproperty.time;
  }

  bool Mapped() {
    XWindowAttributes a{};
    return XGetWindowAttributes(dpy, win, &a) && a.map_state == IsViewable;
  }
};
#else
struct NativeWindow::X11 {};
#endif

// ---- Wayland

#if defined(SDL_VIDEO_DRIVER_WAYLAND)
// Our own seat and pointer on SDL's connection, in an event queue of our own: the pointer's image at the
// buffer scale needs the serial of the pointer's entry, which SDL keeps to itself.
struct NativeWindow::Wayland {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  bool started = false;
  wl_event_queue* queue = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  wl_pointer* pointer = nullptr;
  bool onSurface = false;

  // The frames: buffers in shared memory, each with what it still lacks of the frames since it was shown.
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    bool busy = false;  // the compositor holds it until it releases it
    std::vector<TRect> stale;
    ~Buffer() {
      if (buffer) wl_buffer_destroy(buffer);
      if (pixels) munmap(pixels, bytes);
    }
  };
  wl_shm* shm = nullptr;
  std::vector<std::unique_ptr<Buffer>> buffers;
  // The window's opacity, carried by the buffers' premultiplied alpha; below 255 the surface has no
  // opaque region, which SDL sets whenever it configures the window and would make the compositor skip
  // what lies beneath.
  std::uint32_t alpha = 255;
  bool opaqueRegion = true;
  int bufferWidth = 0, bufferHeight = 0;
  std::vector<TRect> damage;  // since the last commit

  static void Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
  static constexpr wl_buffer_listener kBuffer{Released};

  // The pointer's images by the key they were set with, and the one shown over the window (null: SDL's).
  struct Cursor {
    std::unique_ptr<Buffer> image;
    int hotX = 0, hotY = 0, scale = 1;
  };
  wl_compositor* compositor = nullptr;
  wl_surface* cursorSurface = nullptr;
  std::uint32_t enterSerial = 0;
  std::uint32_t pressSerial = 0;  // of the last press, which a move asked of the compositor names
  std::unordered_map<const void*, Cursor> cursors;
  // Forgotten images, kept while the compositor may still show one of them.
  std::vector<Cursor> retired;
  const Cursor* cursor = nullptr;
  bool cursorHidden = false;

  // The outputs, for a change of their scale: SDL 2 follows only the outputs the surface enters and
  // leaves, and a change of scale is neither. They are on SDL's own queue, whose wait they end with an
  // event of ours (SDL makes none of its own of the change) once SDL has read the change too: a round
  // to the compositor ends after all it sent of the change, SDL's outputs' share included.
  struct Output {
    Wayland* owner = nullptr;
    wl_output* output = nullptr;
    int width = 0, height = 0;  // of the current mode, in pixels
    int scale = 1, pending = 1;
    int first = 0;  // the scale it told first, which SDL 2 keeps counting the output's size by
    bool done = false;
    ~Output() {
      if (output) wl_output_destroy(output);
    }
  };
  std::vector<std::unique_ptr<Output>> outputs;
  bool outputsChanged = false;
  std::uint32_t wakeEvent = 0;
  wl_callback* outputsSync = nullptr;

  static void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {}
  static void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t w, std::int32_t h,
                   std::int32_t) {
    auto* o = static_cast<Output*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) o->width = w, o->height = h;
  }
  static void Done(void* data, wl_output*) {
    auto* o = static_cast<Output*>(data);
    Wayland* w = o->owner;
    if (o->done && o->pending != o->scale && !w->outputsSync) {
      w->outputsSync = wl_display_sync(w->display);
      wl_callback_add_listener(w->outputsSync, &kSynced, w);
      wl_display_flush(w->display);
    }
    o->scale = o->pending;
    if (!o->done) o->first = o->scale;
    o->done = true;
  }
  static void Scale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Output*>(data)->pending = std::max(factor, 1);
  }
  static constexpr wl_output_listener kOutput{Geometry, Mode, Done, Scale, {}, {}};
  static void Synced(void* data, wl_callback* cb, std::uint32_t) {
    auto* w = static_cast<Wayland*>(data);
    wl_callback_destroy(cb);
    w->outputsSync = nullptr;
    w->outputsChanged = true;
    SDL_Event e{};
    e.type = w->wakeEvent;
    if (e.type) SDL_PushEvent(&e);
  }
  static constexpr wl_callback_listener kSynced{Synced};

  static void Global(void* data, wl_registry* r, std::uint32_t name, const char* iface,
                     std::uint32_t version) {
    auto* self = static_cast<Wayland*>(data);
    if (!self->seat && std::strcmp(iface, wl_seat_interface.name) == 0)
      self->seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
    if (!self->shm && std::strcmp(iface, wl_shm_interface.name) == 0)
      self->shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
    // An output tells its scale from version 2 on.
    if (version >= 2 && std::strcmp(iface, wl_output_interface.name) == 0) {
      auto o = std::make_unique<Output>();
      o->owner = self;
      o->output = static_cast<wl_output*>(wl_registry_bind(r, name, &wl_output_interface, 2));
      wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(o->output), nullptr);
      wl_output_add_listener(o->output, &kOutput, o.get());
      self->outputs.push_back(std::move(o));
    }
    // A surface's buffer scale comes with version 3.
    if (!self->compositor && version >= 3 && std::strcmp(iface, wl_compositor_interface.name) == 0)
      self->compositor = static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 3));
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

  static void Capabilities(void* data, wl_seat* s, std::uint32_t caps) {
    auto* self = static_cast<Wayland*>(data);
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self->pointer) {
      self->pointer = wl_seat_get_pointer(s);
      wl_pointer_add_listener(self->pointer, &kPointer, self);
    }
  }
  static void SeatName(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener kSeat{Capabilities, SeatName};

  static void Enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* s, wl_fixed_t, wl_fixed_t) {
    auto* self = static_cast<Wayland*>(data);
    self->onSurface = s == self->surface;
    self->enterSerial = serial;
    // After SDL's own answer to the same entry, which it has read first: ours is the one that stays.
    self->ShowCursor();
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    static_cast<Wayland*>(data)->onSurface = false;
  }
  static void Motion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
  static void Button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t,
                     std::uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) static_cast<Wayland*>(data)->pressSerial = serial;
  }
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  // Bound at version 1: none of the later events comes. Filled by name, the rest left empty, as each
  // version of the Wayland headers adds events at the end.
  static constexpr wl_pointer_listener kPointer = [] {
    wl_pointer_listener l{};
    l.enter = Enter;
    l.leave = Leave;
    l.motion = Motion;
    l.button = Button;
    l.axis = Axis;
    return l;
  }();

  bool Start() {
    queue = wl_display_create_queue(display);
    if (!queue) return false;
    registry = wl_display_get_registry(display);
    if (!registry) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(registry), queue);
    wl_registry_add_listener(registry, &kRegistry, this);
    if (wl_display_roundtrip_queue(display, queue) < 0 || !seat) return false;
    if (compositor) cursorSurface = wl_compositor_create_surface(compositor);
    wl_seat_add_listener(seat, &kSeat, this);
    return wl_display_roundtrip_queue(display, queue) >= 0;
  }

  std::unique_ptr<Buffer> MakeBuffer(int width, int height, std::uint32_t format) {
    auto b = std::make_unique<Buffer>();
    const int stride = width * 4;
    b->bytes = std::size_t(stride) * std::size_t(height);
    const int fd = memfd_create("kolu-frame", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    void* p = ftruncate(fd, off_t(b->bytes)) == 0
                  ? mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                  : MAP_FAILED;
    if (p == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
    b->pixels = static_cast<std::uint32_t*>(p);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(b->bytes));
    close(fd);  // the compositor has its own
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    wl_shm_pool_destroy(pool);
    if (!b->buffer) return nullptr;
    wl_buffer_add_listener(b->buffer, &kBuffer, b.get());
    return b;
  }

  bool NewBuffer() {
    auto b = MakeBuffer(bufferWidth, bufferHeight, WL_SHM_FORMAT_ARGB8888);
    if (!b) return false;
    b->stale.push_back({0, 0, bufferWidth, bufferHeight});
    buffers.push_back(std::move(b));
    return true;
  }

  // The pointer's own image on a surface of ours: SDL gives its images a scale of 1 only.
  void ShowCursor() {
    if (!pointer || !onSurface || !cursor || cursorHidden || !cursorSurface) return;
    wl_pointer_set_cursor(pointer, enterSerial, cursorSurface, cursor->hotX / cursor->scale,
                          cursor->hotY / cursor->scale);
    wl_surface_set_buffer_scale(cursorSurface, cursor->scale);
    wl_surface_attach(cursorSurface, cursor->image->buffer, 0, 0);
    wl_surface_damage(cursorSurface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(cursorSurface);
    wl_display_flush(display);
  }

  // One the compositor does not hold: a second one while the first is held, else the next released,
  // waited for on the connection. Null when none came within a second: the frame waits for the next.
  Buffer* FreeBuffer() {
    auto idle = [this]() -> Buffer* {
      for (auto& b : buffers)
        if (!b->busy) return b.get();
      return nullptr;
    };
    if (Buffer* b = idle()) return b;
    if (buffers.size() < 2) return NewBuffer() ? buffers.back().get() : nullptr;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    int left = 1000;
    while (!idle() && left > 0 && wl_display_get_error(display) == 0) {
      if (wl_display_prepare_read_queue(display, queue) != 0) {
        wl_display_dispatch_queue_pending(display, queue);
        continue;
      }
      wl_display_flush(display);
      pollfd p{wl_display_get_fd(display), POLLIN, 0};
      if (poll(&p, 1, left) > 0)
        wl_display_read_events(display);
      else
        wl_display_cancel_read(display);
      wl_display_dispatch_queue_pending(display, queue);
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      left = 1000 - int((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000);
    }
    return idle();
  }

  // The frame's pixels are opaque whatever their alpha byte says; the window's opacity premultiplied.
  void CopyRow(std::uint32_t* dst, const std::uint32_t* src, int n) const {
    if (alpha == 255) {
      for (int i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
      return;
    }
    const std::uint32_t a = alpha;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    for (int i = 0; i < n; ++i) {
      const std::uint32_t p = src[i];
      dst[i] = (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
    }
  }

  void SetOpaqueRegion(int scale) {
    if (alpha < 255) {
      wl_surface_set_opaque_region(surface, nullptr);  // set anew each time: SDL sets its own on configures
      opaqueRegion = false;
    } else if (!opaqueRegion && compositor) {
      wl_region* r = wl_compositor_create_region(compositor);
      wl_region_add(r, 0, 0, bufferWidth / scale, bufferHeight / scale);
      wl_surface_set_opaque_region(surface, r);
      wl_region_destroy(r);
      opaqueRegion = true;
    }
  }

  // Every pixel changes with the opacity: the buffers are copied whole, the next frame damaged whole.
  bool SetAlpha(std::uint32_t a) {
    if (a == alpha) return false;
    alpha = a;
    const TRect bounds{0, 0, bufferWidth, bufferHeight};
    for (auto& b : buffers) b->stale.assign(1, bounds);
    return true;
  }

  void Present(const std::uint32_t* px, int width, int height, const std::vector<TRect>& rects, int scale) {
    if (width != bufferWidth || height != bufferHeight) {
      buffers.clear();
      bufferWidth = width;
      bufferHeight = height;
    }
    const TRect bounds{0, 0, width, height};
    for (const TRect& r : rects) {
      const TRect c = r.Intersect(bounds);
      if (c.Empty()) continue;
      damage.push_back(c);
      for (auto& b : buffers) {
        // Past a few rectangles a buffer is copied whole.
        if (b->stale.size() >= 16) b->stale.assign(1, bounds);
        if (b->stale.size() != 1 || !(b->stale[0] == bounds)) b->stale.push_back(c);
      }
    }
    if (damage.empty()) return;
    Buffer* b = FreeBuffer();
    if (!b) return;
    for (const TRect& r : b->stale)
      for (int y = r.Top; y < r.Bottom; ++y)
        CopyRow(b->pixels + std::size_t(y) * std::size_t(width) + r.Left,
                px + std::size_t(y) * std::size_t(width) + r.Left, r.Width());
    b->stale.clear();
    SetOpaqueRegion(scale);
    // Set with every frame: SDL sets its own scale whenever it configures the window.
    const std::uint32_t version = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface));
    if (version >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) wl_surface_set_buffer_scale(surface, scale);
    wl_surface_attach(surface, b->buffer, 0, 0);
    for (const TRect& r : damage) {
      if (version >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
        wl_surface_damage_buffer(surface, r.Left, r.Top, r.Width(), r.Height());
      else  // in the surface's own units, rounded outwards
        wl_surface_damage(surface, r.Left / scale, r.Top / scale,
                          (r.Right + scale - 1) / scale - r.Left / scale,
                          (r.Bottom + scale - 1) / scale - r.Top / scale);
    }
    damage.clear();
    wl_surface_commit(surface);
    b->busy = true;
    wl_display_flush(display);
  }

  ~Wayland() {
    buffers.clear();
    cursors.clear();
    retired.clear();
    outputs.clear();
    if (outputsSync) wl_callback_destroy(outputsSync);
    if (cursorSurface) wl_surface_destroy(cursorSurface);
    if (compositor) wl_compositor_destroy(compositor);
    if (shm) wl_shm_destroy(shm);
    if (pointer) wl_pointer_destroy(pointer);
    if (seat) wl_seat_destroy(seat);
    if (registry) wl_registry_destroy(registry);
    if (queue) wl_event_queue_destroy(queue);
  }
};
#else
struct NativeWindow::Wayland {};
#endif

// ---- the window's calls

NativeWindow::NativeWindow(SDL_Window* window) : window_(window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info)) return;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    x11_ = std::make_unique<X11>();
    x11_->dpy = info.info.x11.display;
    x11_->win = info.info.x11.window;
    XWindowAttributes a{};
    x11_->root = XGetWindowAttributes(x11_->dpy, x11_->win, &a) ? a.root : DefaultRootWindow(x11_->dpy);
  }
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (info.subsystem == SDL_SYSWM_WAYLAND) {
    wl_ = std::make_unique<Wayland>();
    wl_->display = info.info.wl.display;
    wl_->surface = info.info.wl.surface;
    if (const Uint32 type = SDL_RegisterEvents(1); type != Uint32(-1)) wl_->wakeEvent = type;
    // Without our seat the window still works, on SDL's own frames and pointer images.
    wl_->started = wl_->Start();
  }
#endif
}

NativeWindow::~NativeWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11_ && x11_->clock) XDestroyWindow(x11_->dpy, x11_->clock);
#endif
}

bool NativeWindow::OnX11() const { return x11_ != nullptr; }
bool NativeWindow::OnWayland() const { return wl_ != nullptr; }

int NativeWindow::X11Fd() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11_) return ConnectionNumber(x11_->dpy);
#endif
  return -1;
}

bool NativeWindow::X11Pointer(TPoint& p, TShiftState& buttons) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!x11_) return false;
  Window rootRet = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  if (!XQueryPointer(x11_->dpy, x11_->root, &rootRet, &child, &rx, &ry, &wx, &wy, &mask)) return false;
  p = {rx, ry};
  buttons = 0;
  if (mask & Button1Mask) buttons |= ssLeft;
  if (mask & Button2Mask) buttons |= ssMiddle;
  if (mask & Button3Mask) buttons |= ssRight;
  return true;
#else
  (void)p;
  (void)buttons;
  return false;
#endif
}

void NativeWindow::SetLegacyTitle(const std::string& utf8) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!x11_) return;
  // STRING when Latin-1 holds every character, COMPOUND_TEXT otherwise: what the type says is what it is.
  char* list[] = {const_cast<char*>(utf8.c_str())};
  XTextProperty tp{};
  if (Xutf8TextListToTextProperty(x11_->dpy, list, 1, XStdICCTextStyle, &tp) < Success) return;
  XSetWMName(x11_->dpy, x11_->win, &tp);
  XFree(tp.value);
  XFlush(x11_->dpy);
#else
  (void)utf8;
#endif
}

bool NativeWindow::Activate() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!x11_) return false;
  if (!x11_->Mapped()) return true;  // nothing to raise yet
  const Time now = x11_->ServerTime();
  if (x11_->Supported("_NET_ACTIVE_WINDOW")) {
    x11_->SendToRoot("_NET_ACTIVE_WINDOW", 1, long(now), 0, 0, 0);  // 1: asked by an application
  } else {
    XRaiseWindow(x11_->dpy, x11_->win);
    XSetInputFocus(x11_->dpy, x11_->win, RevertToParent, now);
  }
  XFlush(x11_->dpy);
  return true;
#else
  return false;
#endif
}

void NativeWindow::SetClass(const char* name) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!x11_) return;
  XClassHint hint{const_cast<char*>(name), const_cast<char*>(name)};
  XSetClassHint(x11_->dpy, x11_->win, &hint);
  XFlush(x11_->dpy);
#else
  (void)name;
#endif
}

void NativeWindow::FollowPointerFocus() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!x11_) return;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x11_->dpy, &focus, &revert);
  if (focus != PointerRoot && focus != x11_->win) {
    x11_->tookFocus = false;
    return;
  }
  if (focus == x11_->win && !x11_->tookFocus) return;  // given by someone else, kept as given
  // The top-level window under the pointer is ours, or the frame a window manager put around it.
  Window rootRet = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  if (!XQueryPointer(x11_->dpy, x11_->root, &rootRet, &child, &rx, &ry, &wx, &wy, &mask)) return;
  Window top = x11_->win;
  for (Window w = x11_->win; w && w != x11_->root;) {
    top = w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(x11_->dpy, w, &root, &parent, &children, &n)) break;
    if (children) XFree(children);
    w = parent;
  }
  const bool under = child != 0 && child == top;
  if (focus == PointerRoot && under) {
    XSetInputFocus(x11_->dpy, x11_->win, RevertToPointerRoot, CurrentTime);
    x11_->tookFocus = true;
  } else if (focus == x11_->win && !under) {
    XSetInputFocus(x11_->dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    x11_->tookFocus = false;
  }
  XFlush(x11_->dpy);
#endif
}

bool NativeWindow::SystemMoves() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11_) return x11_->Supported("_NET_WM_MOVERESIZE");
#endif
  // Wayland has no positions to move a window to: if the compositor cannot move it, nobody can.
  return OnWayland();
}

bool NativeWindow::BeginSystemMove() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11_) {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!x11_->Supported("_NET_WM_MOVERESIZE") ||
        !XQueryPointer(x11_->dpy, x11_->win, &root, &child, &rx, &ry, &wx, &wy, &mask) ||
        !(mask & Button1Mask))
      return false;
    // The press's grab is ours: the window manager can take the pointer only once it is let go.
    XUngrabPointer(x11_->dpy, CurrentTime);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x11_->win;
    e.xclient.message_type = x11_->Intern("_NET_WM_MOVERESIZE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = rx;
    e.xclient.data.l[1] = ry;
    e.xclient.data.l[2] = 8;  // _NET_WM_MOVERESIZE_MOVE
    e.xclient.data.l[3] = Button1;
    e.xclient.data.l[4] = 1;  // asked by an application
    XSendEvent(x11_->dpy, x11_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(x11_->dpy);
    return true;
  }
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (wl_ && wl_->seat && wl_->pressSerial) {
    // The role is made when the window first shows, after this object.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
        !info.info.wl.xdg_toplevel)
      return false;
    // xdg_toplevel.move (request 5) with our seat, the same one as SDL's, and the press's serial, which
    // the compositor sends every pointer of the client alike.
    wl_proxy_marshal(reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel), 5, wl_->seat, wl_->pressSerial);
    wl_display_flush(wl_->display);
    return true;
  }
#endif
  return false;
}

void NativeWindow::Dispatch() {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (wl_ && wl_->queue) wl_display_dispatch_queue_pending(wl_->display, wl_->queue);
#endif
}

bool NativeWindow::CanPresent() const {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  return wl_ && wl_->started && wl_->shm;
#else
  return false;
#endif
}

void NativeWindow::Present(const std::uint32_t* pixels, int width, int height,
                           const std::vector<TRect>& rects, int scale) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (CanPresent() && !Lost()) wl_->Present(pixels, width, height, rects, scale);
#else
  (void)pixels, (void)width, (void)height, (void)rects, (void)scale;
#endif
}

bool NativeWindow::SetOpacity(double opacity) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  return CanPresent() && wl_->SetAlpha(std::uint32_t(std::clamp(opacity, 0.0, 1.0) * 255.0 + 0.5));
#else
  (void)opacity;
  return false;
#endif
}

bool NativeWindow::SetPointerImage(const void* key, const std::function<std::vector<std::uint32_t>()>& pixels,
                                   int width, int height, int hotX, int hotY, int scale) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (!CanPresent() || !wl_->cursorSurface) return false;
  if (!key) {
    wl_->cursor = nullptr;
    return true;
  }
  auto it = wl_->cursors.find(key);
  if (it == wl_->cursors.end()) {
    if (width <= 0 || height <= 0) return false;
    const std::vector<std::uint32_t> px = pixels();
    if (px.size() < std::size_t(width) * std::size_t(height)) return false;
    Wayland::Cursor c;
    c.image = wl_->MakeBuffer(width, height, WL_SHM_FORMAT_ARGB8888);
    if (!c.image) return false;
    std::memcpy(c.image->pixels, px.data(), c.image->bytes);
    // The buffer must divide by its scale; else the image shows larger.
    c.scale = width % scale == 0 && height % scale == 0 ? scale : 1;
    c.hotX = hotX;
    c.hotY = hotY;
    it = wl_->cursors.emplace(key, std::move(c)).first;
  }
  wl_->cursor = &it->second;
  wl_->ShowCursor();
  wl_->retired.clear();
  return true;
#else
  (void)key, (void)pixels, (void)width, (void)height, (void)hotX, (void)hotY, (void)scale;
  return false;
#endif
}

bool NativeWindow::TakeOutputChange() {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (!wl_ || !wl_->outputsChanged) return false;
  wl_->outputsChanged = false;
  return true;
#else
  return false;
#endif
}

int NativeWindow::OutputScale(int width, int height) const {
  int found = 0;
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (!wl_ || width <= 0 || height <= 0) return 0;
  auto fits = [](int pixels, int units, int scale) { return (pixels + units - 1) / units == scale; };
  for (const auto& o : wl_->outputs) {
    if (!o->done || o->width <= 0 || o->height <= 0) continue;
    // Turned a quarter, the mode's sides are the other way round.
    auto shows = [&](int s) {
      return (fits(o->width, width, s) && fits(o->height, height, s)) ||
             (fits(o->height, width, s) && fits(o->width, height, s));
    };
    if (!shows(o->scale) && !shows(o->first)) continue;
    if (found && found != o->scale) return 0;
    found = o->scale;
  }
#else
  (void)width, (void)height;
#endif
  return found;
}

void NativeWindow::ForgetPointerImages() {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (!wl_) return;
  for (auto& [key, c] : wl_->cursors) wl_->retired.push_back(std::move(c));
  wl_->cursors.clear();
  wl_->cursor = nullptr;
#endif
}

void NativeWindow::SetPointerHidden(bool hidden) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (!wl_) return;
  wl_->cursorHidden = hidden;
  wl_->ShowCursor();
#else
  (void)hidden;
#endif
}

void NativeWindow::WaitWayland(const timespec* timeout) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (!wl_) return;
  wl_display* d = wl_->display;
  // Events read already and not yet dispatched are the pump's at once.
  if (wl_display_prepare_read(d) != 0) return;
  wl_display_flush(d);
  pollfd p{wl_display_get_fd(d), POLLIN, 0};
  if (::ppoll(&p, 1, timeout, nullptr) > 0)
    wl_display_read_events(d);
  else
    wl_display_cancel_read(d);
#else
  (void)timeout;
#endif
}

bool NativeWindow::Lost() const {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (!wl_) return false;
  if (wl_display_get_error(wl_->display) != 0) return true;
  // SDL 3.4 turns a write that finds the compositor gone (EPIPE) into a quit, which libwayland does not
  // record as the display's error: the socket's hang-up tells.
  pollfd p{wl_display_get_fd(wl_->display), 0, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
#else
  return false;
#endif
}

}  // namespace plat
