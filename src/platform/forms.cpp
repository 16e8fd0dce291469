// The form, the application and the screen.
// Sections: form: window, form: painting, form: input, form: window move, application: pump and waits,
// application: timers, application: hints, screen, pointer and ticks.
#include "forms.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <string>
#include <utility>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
bool pointerShown = true;
}

namespace {
constexpr std::size_t kMaxDirtyRects = 8;

// x is c or lies within it.
bool Within(const TControl* x, const TControl* c) {
  for (; x; x = x->Parent())
    if (x == c) return true;
  return false;
}

TShiftState ButtonBit(TMouseButton b) { return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle; }

unsigned ButtonMessage(TMouseButton b, bool down) {
  if (b == mbLeft) return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  if (b == mbRight) return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
}

// The application's hook sees every queued message first; true when it dropped it.
bool Hooked(TMsg m) {
  if (!Application || !Application->OnMessage) return false;
  bool handled = false;
  Application->OnMessage(m, handled);
  return handled;
}
}  // namespace

// ---- form: window

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  // The frame is the window's size at the window's scale, set by Rescale only.
  frame_.SetScale(plat::DeviceScale());
  SetColor(clBtnFace);
  Hide();
}

TForm::~TForm() {
  if (Application && shown_) Application->Backend().DestroyWindow();
}

void TForm::SetBounds(int l, int t, int w, int h) {
  // The form's own position is the window's; its client area starts at (0, 0).
  (void)l;
  (void)t;
  TWinControl::SetBounds(0, 0, w, h);
  // Sized when shown: each size on the way there would be a frame of its own, made and let go.
  if (shown_) frame_.SetSize(w, h);
  InvalidateRect(ClientRect());
}

void TForm::SetAlphaBlendValue(int v) {
  v = std::clamp(v, 0, 255);
  if (v == alpha_) return;
  alpha_ = v;
  if (shown_ && AlphaBlend) Application->Backend().SetOpacity(v / 255.0);
}

void TForm::SetCaption(const std::string& c) {
  caption_ = c;
  if (shown_) Application->Backend().SetTitle(c);
}

void TForm::Show() {
  auto& b = Application->Backend();
  if (!shown_) {
    frame_.SetSize(Width(), Height());
    b.CreateWindow(Width() * frame_.Scale(), Height() * frame_.Scale());
    GiveMoveArea();
    b.SetTitle(caption_);
    if (Icon.width > 0) b.SetIcon(Icon);
    shown_ = true;
  }
  if (AlphaBlend) b.SetOpacity(alpha_ / 255.0);
  SetVisible(true);
  InvalidateRect(ClientRect());
  if (OnShow) OnShow(this);
}

void TForm::SetMoveArea(const TRect& bar, std::vector<TRect> holes) {
  moveBar_ = bar;
  moveHoles_ = std::move(holes);
  if (shown_) GiveMoveArea();
}

void TForm::GiveMoveArea() {
  const int s = plat::DeviceScale();
  auto device = [s](const TRect& r) { return TRect{r.Left * s, r.Top * s, r.Right * s, r.Bottom * s}; };
  plat::MoveArea area{device(moveBar_), {}};
  for (const TRect& h : moveHoles_) area.holes.push_back(device(h));
  Application->Backend().SetMoveArea(area);
}

void TForm::SetIcon(plat::IconImage icon) {
  Icon = std::move(icon);
  if (shown_ && Icon.width > 0) Application->Backend().SetIcon(Icon);
}

void TForm::Close() {
  if (Application && Application->MainForm() == this) Application->Terminate();
}

TPoint TForm::WindowPos() const {
  if (!shown_) return {0, 0};
  return ToWindowPixels(Application->Backend().WindowPos());
}

void TForm::SetWindowPos(int x, int y) {
  const int s = plat::DeviceScale();
  if (shown_) Application->Backend().SetWindowPos(x * s, y * s);
}

void TForm::Minimize() {
  if (shown_) Application->Backend().Minimize();
}

void TForm::Activate() {
  if (shown_) Application->Backend().Raise();
}

void TForm::SetActiveControl(TWinControl* c) {
  if (c == active_) return;
  TWinControl* old = active_;
  active_ = c;
  if (old) old->WantsFocus(false);
  if (c) c->WantsFocus(true);
  if (Application) Application->Backend().SetTextInput(c && c->TakesText());
}

void TForm::DoDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (OnDestroy) OnDestroy(this);
}

// ---- form: painting

void TForm::InvalidateRect(const TRect& r0) {
  TRect r = r0.Intersect(ClientRect());
  if (r.Empty()) return;
  for (auto it = dirty_.begin(); it != dirty_.end();) {
    if (!it->Intersect(r).Empty()) {
      r = r.Union(*it);
      it = dirty_.erase(it);
      it = dirty_.begin();  // the grown rectangle may now touch earlier ones
    } else {
      ++it;
    }
  }
  dirty_.push_back(r);
  if (dirty_.size() > kMaxDirtyRects) {
    TRect all;
    for (auto& d : dirty_) all = all.Union(d);
    dirty_.assign(1, all);
  }
}

void TForm::PaintDirty() {
  if (!shown_ || !Visible() || dirty_.empty()) return;
  auto& b = Application->Backend();
  if (!mapped_) {
    // The window appears with its first frame, already at its place and opacity.
    b.ShowWindow();
    mapped_ = true;
    dirty_.assign(1, ClientRect());
  }
  if (!b.ShowsFrames()) {
    dirty_.clear();
    stale_ = true;
    return;
  }
  if (stale_) {
    dirty_.assign(1, ClientRect());
    stale_ = false;
  }
  std::vector<TRect> rects;
  rects.swap(dirty_);
  for (auto& r : rects) Compose(r);
  if (const int s = frame_.Scale(); s != 1)
    for (auto& r : rects) r = {r.Left * s, r.Top * s, r.Right * s, r.Bottom * s};
  b.Present(frame_.Pixels(), frame_.DeviceWidth(), frame_.DeviceHeight(), rects);
}

void TForm::Compose(const TRect& r) { PaintTree(this, {0, 0}, r); }

void TForm::PaintTree(TWinControl* w, TPoint origin, const TRect& clip) {
  Surface s{const_cast<std::uint32_t*>(frame_.Pixels()), frame_.DeviceWidth(), frame_.DeviceHeight(),
            frame_.DeviceWidth(), frame_.Scale()};
  // The children the clip meets, kept on one list for every level (it grows and shrinks back with the
  // recursion, so it is reached by index).
  const std::size_t begin = parts_.size();
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* c = w->Controls(i);
    if (!c->Visible()) continue;
    TPoint o{origin.x + c->Left(), origin.y + c->Top()};
    TRect r = Bounds(o.x, o.y, c->Width(), c->Height()).Intersect(clip);
    if (!r.Empty()) parts_.push_back({c, o, r, c->IsWinControl()});
  }
  const std::size_t end = parts_.size();
  // Graphic controls paint first, then window controls, each in stacking order. What lies beneath the
  // topmost one that covers the clip with opaque pixels (the table's picture, say) would not show.
  auto covers = [&](std::size_t i) {
    const TRect o = parts_[i].c->OpaqueArea().Offset(parts_[i].o.x, parts_[i].o.y);
    return !o.Empty() && o.Left <= clip.Left && o.Top <= clip.Top && o.Right >= clip.Right &&
           o.Bottom >= clip.Bottom;
  };
  std::size_t fromWin = 0, fromGraphic = 0;  // 1 + the index of the covering part in its pass; 0: none
  for (std::size_t i = end; i-- > begin && !fromWin;)
    if (parts_[i].win && covers(i)) fromWin = i + 1;
  for (std::size_t i = end; i-- > begin && !fromWin && !fromGraphic;)
    if (!parts_[i].win && covers(i)) fromGraphic = i + 1;
  if (!fromWin && !fromGraphic) {
    TCanvas cv(s, origin, clip);
    w->PaintWindow(cv);
  }
  if (!fromWin) {
    for (std::size_t i = fromGraphic ? fromGraphic - 1 : begin; i < end; ++i) {
      if (parts_[i].win) continue;
      TCanvas cv(s, parts_[i].o, parts_[i].r);
      parts_[i].c->Paint(cv);
    }
  }
  for (std::size_t i = fromWin ? fromWin - 1 : begin; i < end; ++i) {
    if (!parts_[i].win) continue;
    const Part p = parts_[i];
    PaintTree(static_cast<TWinControl*>(p.c), p.o, p.r);
  }
  parts_.resize(begin);
}

// ---- form: input

TControl* TForm::Hit(int x, int y) {
  if (!ClientRect().Contains(x, y)) return nullptr;
  return ControlAtPos(x, y);
}

void TForm::SetHover(TControl* c) {
  if (c == hover_) return;
  TControl* old = hover_;
  hover_ = c;
  if (old) old->MouseLeave();
  if (c && c == hover_) c->MouseEnter();
}

TCursor TForm::CursorAt(TControl* c) const {
  for (; c; c = c->Parent())
    if (c->Cursor() != crDefault) return c->Cursor();
  return Cursor();
}

void TForm::UpdatePointerShape() {
  if (!shown_ || !Screen) return;
  TControl* c = capture_ ? capture_ : hover_;
  TCursor n = c ? CursorAt(c) : Cursor();
  if (n == shownCursor_) return;
  shownCursor_ = n;
  Application->Backend().SetPointerShape(Screen->Cursor(n));
}

TControl* TForm::Under(int x, int y) {
  // While a press holds the pointer, only the pressed control hears it come and go.
  if (capture_)
    return capture_->ClientRect().Contains(x - capture_->FormOrigin().x, y - capture_->FormOrigin().y)
               ? capture_
               : nullptr;
  return Hit(x, y);
}

void TForm::PointerAt(int x, int y) {
  pointer_ = {x, y};
  SetHover(Under(x, y));
  UpdatePointerShape();
}

void TForm::ReleaseCapture() {
  TControl* old = capture_;
  if (!old) return;
  capture_ = nullptr;
  Application->Backend().CapturePointer(false);
  old->CaptureLost();
  UpdatePointerShape();
}

void TForm::OutOfReach(TControl* c) {
  // Hiding or disabling a parent takes its children out of reach too.
  if (Within(capture_, c)) ReleaseCapture();
  if (Within(hover_, c)) SetHover(nullptr);  // the pointer finds what lies beneath when it next moves
  if (Within(active_, c)) SetActiveControl(nullptr);
}

void TForm::Gone(TControl* c) {
  // A control going away hears nothing more.
  if (Within(hover_, c)) hover_ = nullptr;
  if (Within(active_, c)) SetActiveControl(nullptr);
  if (Within(capture_, c)) {
    capture_ = nullptr;
    if (Application) Application->Backend().CapturePointer(false);
  }
}

void TForm::HandleEvent(const plat::Event& deviceEvent) {
  using plat::EventKind;
  plat::Event ev = deviceEvent;
  const TPoint at = ToWindowPixels({ev.x, ev.y});
  ev.x = at.x, ev.y = at.y;
  auto local = [](TControl* c, int x, int y) {
    TPoint o = c->FormOrigin();
    return TPoint{x - o.x, y - o.y};
  };
  switch (ev.kind) {
    case EventKind::MouseMove: {
      if (Hooked({WM_MOUSEMOVE, 0, ev.x, ev.y})) return;
      pointer_ = {ev.x, ev.y};
      SetHover(Under(ev.x, ev.y));
      TControl* t = capture_ ? capture_ : hover_;
      UpdatePointerShape();
      if (t) {
        TPoint p = local(t, ev.x, ev.y);
        t->MouseMove(ev.shift | buttons_, p.x, p.y);
      }
      break;
    }
    case EventKind::MouseDown: {
      if (Hooked({ButtonMessage(ev.button, true), 0, ev.x, ev.y})) return;
      pointer_ = {ev.x, ev.y};
      TControl* t = capture_ ? capture_ : Hit(ev.x, ev.y);
      buttons_ |= ButtonBit(ev.button);
      if (!t) break;
      if (!capture_) {
        SetHover(t);
        capture_ = t;
        Application->Backend().CapturePointer(true);
      }
      TPoint p = local(t, ev.x, ev.y);
      t->MouseDown(ev.button, ev.shift | buttons_, p.x, p.y);
      break;
    }
    case EventKind::MouseUp: {
      if (Hooked({ButtonMessage(ev.button, false), 0, ev.x, ev.y})) return;
      pointer_ = {ev.x, ev.y};
      buttons_ &= ~ButtonBit(ev.button);
      TControl* t = capture_ ? capture_ : Hit(ev.x, ev.y);
      // The capture ends before the handler runs: a handler that waits must not hold the pointer.
      if (capture_ && buttons_ == 0) ReleaseCapture();
      if (t) {
        TPoint p = local(t, ev.x, ev.y);
        t->MouseUp(ev.button, ev.shift | buttons_, p.x, p.y);
      }
      SetHover(Under(pointer_.x, pointer_.y));
      UpdatePointerShape();
      break;
    }
    case EventKind::KeyDown: {
      if (Hooked({WM_KEYDOWN, std::uint32_t(ev.key), 0, 0})) return;
      int key = ev.key;
      if (KeyPreview && OnKeyDown) OnKeyDown(this, key, ev.shift);
      if (key != 0 && active_) active_->KeyDown(key, ev.shift);
      TChar ch = 0;
      if (key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB) ch = TChar(key);
      if (ch && !Hooked({WM_CHAR, std::uint32_t(ch), 0, 0})) DeliverChar(ch);
      break;
    }
    case EventKind::Text:
      for (char32_t ch : Utf8ToU32(ev.text)) {
        if (Application->Terminated()) break;
        if (!Hooked({WM_CHAR, std::uint32_t(ch), 0, 0})) DeliverChar(ch);
      }
      break;
    case EventKind::Close:
      if (!Hooked({WM_CLOSE, 0, 0, 0})) Close();
      break;
    case EventKind::Expose: InvalidateRect(ClientRect()); break;
    case EventKind::Rescale: Rescale(deviceEvent.x); break;
  }
}

namespace {
void TellScaleChanged(TWinControl* w) {
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* c = w->Controls(i);
    c->ScaleChanged();
    if (c->IsWinControl()) TellScaleChanged(static_cast<TWinControl*>(c));
  }
}
}  // namespace

void TForm::Rescale(int s) {
  plat::Rescale(s);
  frame_.SetScale(plat::DeviceScale());
  TellScaleChanged(this);
  if (Screen) Screen->Rescaled();
  if (shown_) {
    GiveMoveArea();
    Application->Backend().ForgetPointerShapes();
    shownCursor_ = -1;
    UpdatePointerShape();
  }
  InvalidateRect(ClientRect());
  if (OnRescale) OnRescale(this);
#ifdef __GLIBC__
  // What the old scale's pictures took went back to the heap; the heap gives it back to the system.
  malloc_trim(0);
#endif
}

void TForm::DeliverChar(TChar ch) {
  if (KeyPreview && OnKeyPress) OnKeyPress(this, ch);
  if (ch != 0 && active_) active_->KeyPress(ch);
}

// ---- form: window move

void TForm::DragMove() {
  auto& b = Application->Backend();
  // Where the window manager takes the move area's presses, one came here only because SDL acted on an
  // answer from before the area grew (SDL 3 asks at the last motion): the move is asked of it now.
  if (b.SystemMoves()) {
    b.BeginSystemMove();
    buttons_ &= ~ssLeft;
    return;
  }
  TPoint p0 = b.GlobalPointer(), w0 = b.WindowPos();
  b.CapturePointer(true);
  while (!Application->Terminated()) {
    bool released = false;
    plat::Event ev;
    while (b.Poll(ev)) {
      if (ev.kind == plat::EventKind::Close) Close();
      if (ev.kind == plat::EventKind::Expose) InvalidateRect(ClientRect());
      if (ev.kind == plat::EventKind::Rescale) Rescale(ev.x);
      if (ev.kind == plat::EventKind::MouseUp && ev.button == mbLeft) released = true;
    }
    if (!(b.GlobalButtons() & ssLeft)) released = true;
    TPoint p = b.GlobalPointer();
    b.SetWindowPos(w0.x + p.x - p0.x, w0.y + p.y - p0.y);
    if (released || Application->Terminated()) break;
    Application->FireTimers();
    PaintDirty();
    Application->WaitMessage();
  }
  b.CapturePointer(false);
  buttons_ &= ~ssLeft;
}

// ---- application: pump and waits

TApplication::TApplication(std::unique_ptr<plat::Backend> backend)
    : TComponent(nullptr), backend_(std::move(backend)) {}

TApplication::~TApplication() {
  if (mainForm_) mainForm_->DoDestroy();
  // The forms still need the backend while they go.
  DestroyComponents();
  mainForm_ = nullptr;
  destroyed_ = true;
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  while (!terminated_) {
    ProcessMessages();
    if (terminated_) break;
    Idle();
    // What the idle step changed (the hint lines) is on screen before the loop sleeps.
    mainForm_->PaintDirty();
    WaitMessage();
  }
  mainForm_->DoDestroy();
}

void TApplication::ProcessMessages() {
  plat::Event ev;
  while (!terminated_ && backend_->Poll(ev))
    if (mainForm_) mainForm_->HandleEvent(ev);
  if (terminated_) return;
  FireTimers();
  if (mainForm_) mainForm_->PaintDirty();
}

void TApplication::Block(std::uint64_t deadline) {
  ++blockingWaits_;
  if (deadline == kNoDeadline)
    backend_->WaitEvent(plat::kWaitForever);
  else
    backend_->WaitEventUntil(deadline);
}

namespace {
// The earliest due time of a timer that can fire, on the backend's clock.
std::uint64_t NextTimerDue(const std::vector<TTimer*>& timers) {
  std::uint64_t due = TApplication::kNoDeadline;
  for (TTimer* tm : timers) {
    if (!tm->Active() || tm->Firing()) continue;  // a busy timer waking the wait would only spin it
    due = std::min(due, tm->Due());
  }
  return due;
}
}  // namespace

void TApplication::WaitMessage() {
  if (terminated_) return;
  Block(NextTimerDue(timers_));
}

void TApplication::WaitMessageUntil(std::uint32_t deadlineTick) {
  if (terminated_) return;
  const std::uint64_t now = backend_->Now();
  // The tick counter is the clock's low 32 bits.
  const std::int32_t rest = std::int32_t(deadlineTick - std::uint32_t(now));
  if (rest <= 0) return;
  Block(std::min(NextTimerDue(timers_), now + std::uint64_t(rest)));
}

bool TApplication::Until(const std::function<bool()>& done, std::optional<std::uint32_t> wake) {
  for (;;) {
    ProcessMessages();
    if (terminated_) return false;
    if (done()) return true;
    if (wake)
      WaitMessageUntil(*wake);
    else
      WaitMessage();
  }
}

bool TApplication::WaitUntil(const std::function<bool()>& done) {
  if (terminated_) return false;
  return done() || Until(done);
}

bool TApplication::UntilTick(std::uint32_t deadline) {
  return Until([deadline] { return TicksReached(GetTickCount(), deadline); }, deadline);
}

bool TApplication::Pause(unsigned c) { return UntilTick(GetTickCount() + c); }

bool TApplication::NextFrame(unsigned c, std::optional<std::uint32_t>& due) {
  // The step is on screen before its count begins: where showing it takes longer than a step (a slow
  // machine, a sanitizer build), each step still stays its c ms instead of none. A close it brings ends
  // the wait that follows.
  ProcessMessages();
  const std::uint32_t now = GetTickCount();
  due = !due || TicksReached(now, *due + c) ? now + c : *due + c;
  return UntilTick(*due);
}

void TApplication::Minimize() {
  if (mainForm_) mainForm_->Minimize();
}

// ---- application: timers

void TApplication::RemoveTimer(TTimer* t) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

void TApplication::FireTimers() {
  // A handler may stop, start or free timers: fire from a copy, each still registered one once.
  std::vector<TTimer*> snapshot = timers_;
  for (TTimer* t : snapshot) {
    if (terminated_) return;
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    t->Fire(backend_->Now());
  }
}

// ---- application: hints

void TApplication::SetHint(const std::string& h) {
  if (h == hint_) return;
  hint_ = h;
  if (OnHint) OnHint(this);
}

void TApplication::Idle() {
  if (!mainForm_) return;
  TControl* c = mainForm_->HoverControl();
  while (c && c->Hint().empty()) c = c->Parent();
  SetHint(c ? c->Hint() : std::string());
  if (OnIdle) OnIdle(this);
}

// ---- screen

int TScreen::Width() { return ToWindowPixels(Application->Backend().ScreenSize()).x; }
int TScreen::Height() { return ToWindowPixels(Application->Backend().ScreenSize()).y; }
TRect TScreen::WorkAreaRect() {
  const TRect d = Application->Backend().WorkArea();
  const TPoint lt = ToWindowPixels({d.Left, d.Top}), rb = ToWindowPixels({d.Right, d.Bottom});
  return {lt.x, lt.y, rb.x, rb.y};
}

void TScreen::SetCursor(TCursor n, plat::CursorImage image) {
  makers_.erase(n);
  cursors_[n] = std::move(image);
}

void TScreen::SetCursor(TCursor n, std::function<plat::CursorImage()> make) {
  cursors_[n] = make();
  makers_[n] = std::move(make);
}

void TScreen::Rescaled() {
  for (auto& [n, make] : makers_) cursors_[n] = make();
}

const plat::CursorImage* TScreen::Cursor(TCursor n) const {
  auto it = cursors_.find(n);
  return it == cursors_.end() ? nullptr : &it->second;
}

void InitApplication(std::unique_ptr<plat::Backend> backend) {
  DoneApplication();
  Application = new TApplication(std::move(backend));
  Screen = new TScreen;
  pointerShown = true;
}

void DoneApplication() {
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
}

// ---- pointer and ticks

std::uint32_t GetTickCount() { return std::uint32_t(Application->Backend().Now()); }

bool GetCursorPos(TPoint& p) {
  p = ToWindowPixels(Application->Backend().GlobalPointer());
  return true;
}

bool SetCursorPos(int x, int y) {
  auto& b = Application->Backend();
  b.WarpPointer(x * plat::DeviceScale(), y * plat::DeviceScale());
  if (TForm* f = Application->MainForm(); f && f->IsShown()) {
    TPoint w = f->WindowPos();
    f->PointerAt(x - w.x, y - w.y);
  }
  return true;
}

int ShowCursor(bool show) {
  // A visible pointer stays visible when shown again: no count to unwind.
  if (show != pointerShown) {
    pointerShown = show;
    Application->Backend().ShowPointer(show);
  }
  return show ? 0 : -1;
}

bool CursorShown() { return pointerShown; }

bool ReleaseCapture() {
  if (TForm* f = Application->MainForm()) f->ReleaseCapture();
  return true;
}
