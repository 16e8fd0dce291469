// Components and the standard controls.
// Sections: component, control, window control, label, image, edit, button, timer.
#include "controls.h"

#include "wide.h"

#ifndef _WIN32
#include <locale.h>
#include <wctype.h>
#endif

#include <algorithm>
#include <cctype>

#include "forms.h"
#include "text.h"

namespace {
bool SameText(const std::string& a, const std::string& b) {
  // Sizes are compared first, so std::equal never reads past b. The casts matter because tolower
  // is undefined for negative values, which a UTF-8 byte can give as a plain char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

char32_t UpperCase(char32_t c) {
#ifdef _WIN32
  // Windows' own table, the same for every locale the player chose (no Turkish dotted I).
  if (const char32_t up = plat::SystemUpperCase(c)) return up;
#else
  // The C.UTF-8 table maps every letter that has a single upper-case form (ß has none), whatever
  // locale the user chose; a system without it gets Latin-1 only.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  if (unicode) return char32_t(towupper_l(wint_t(c), unicode));
#endif
  if (c >= 'a' && c <= 'z') return c - 32;
  // Latin-1 capitals lie 32 below their small letters: 0xE9 (é) gives 0xC9 (É). 0xF7 is the
  // division sign, not a letter, and 0xFF has its capital outside Latin-1, so both stay.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}
}  // namespace

// ---- component

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
  // Later components may refer to earlier ones: free them in reverse order of creation.
  while (!components_.empty()) components_.pop_back();
}

void TComponent::FreeComponent(TComponent* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  // Taken out of the list before it dies at the end of this method, so its destructor finds
  // components_ already without it.
  std::unique_ptr<TComponent> doomed = std::move(*it);
  components_.erase(it);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (auto& c : components_)
    if (SameText(c->Name(), name)) return c.get();
  return nullptr;
}

// ---- control

TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  // Done while the parent chain is still intact: the form can be found only through it, and
  // Invalidate() needs it too.
  if (TForm* f = ParentForm()) f->Gone(this);
  if (parent_) {
    Invalidate();
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (parent_) {
    Invalidate();
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = p;
  if (p) {
    p->controls_.push_back(this);
    Invalidate();
  }
}

void TControl::SetBounds(int l, int t, int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  if (l == left_ && t == top_ && w == width_ && h == height_) return;
  // Old and new place both need repainting, so one call comes before the fields change and one
  // after. Resize() runs with the new fields already set, since a wrapped label measures its lines
  // against the new width.
  Invalidate();
  bool resized = w != width_ || h != height_;
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  if (resized) Resize();
  Invalidate();
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  // InvalidateArea() ignores a hidden control, so hiding marks the area before the flag changes
  // and showing marks it after.
  if (!v) Invalidate();
  visible_ = v;
  if (v) Invalidate();
  if (TForm* f = ParentForm(); f && !v) f->OutOfReach(this);
}

bool TControl::Showing() const {
  if (!visible_) return false;
  return parent_ ? parent_->Showing() : true;
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Invalidate();
  if (TForm* f = ParentForm(); f && !v) f->OutOfReach(this);
}

void TControl::SetCursor(TCursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  if (TForm* f = ParentForm()) f->UpdatePointerShape();
}

void TControl::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void TControl::BringToFront() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.insert(v.begin(), this);
  Invalidate();
}

TPoint TControl::FormOrigin() const {
  TPoint p{0, 0};
  // Stops at the root without adding its own position, so the result is relative to the form's
  // client area: a label at (5, 6) in a panel at (10, 20) gives (15, 26).
  for (const TControl* c = this; c && c->parent_; c = c->parent_) {
    p.x += c->left_;
    p.y += c->top_;
  }
  return p;
}

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  // Null when the topmost parent is no form, as for a control not yet placed, so callers test for
  // it. A form finds itself.
  return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

void TControl::Invalidate() { InvalidateArea(ClientRect()); }

void TControl::InvalidateArea(const TRect& area) {
  TForm* f = ParentForm();
  if (!f || !Showing()) return;
  TPoint o = FormOrigin();
  TRect r = area.Intersect(ClientRect()).Offset(o.x, o.y);
  if (r.Empty()) return;
  // Only what the parents let show.
  for (const TControl* c = parent_; c && c->parent_; c = c->parent_) {
    // A control 50 wide at x 80 in a panel 100 wide at x 10 covers 90 to 140 on the form and is
    // cut to 90 to 110. The loop ends before the root, which has no origin of its own here.
    TPoint po = c->FormOrigin();
    r = r.Intersect(Bounds(po.x, po.y, c->width_, c->height_));
  }
  f->InvalidateRect(r);
}

void TControl::Repaint() {
  Invalidate();
  if (TForm* f = ParentForm()) f->PaintDirty();
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = FormOrigin();
  TPoint w{0, 0};
  if (TForm* f = ParentForm()) w = f->WindowPos();
  return {p.x + o.x + w.x, p.y + o.y + w.y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint s = ClientToScreen({0, 0});
  return {p.x - s.x, p.y - s.y};
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) clicking_ = true;
  if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}

void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  // A click needs the press to have begun here and the release to fall inside. clicking_ is
  // cleared before Click(), whose handler may run a message loop of its own; the control must
  // outlive that handler, since OnMouseUp follows.
  if (b == mbLeft && clicking_) {
    clicking_ = false;
    if (ClientRect().Contains(x, y)) Click();
  }
  if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}

void TControl::MouseMove(TShiftState s, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, s, x, y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// ---- window control

TWinControl::~TWinControl() {
  // First, while the children still hang below: once orphaned, the form could not tell they were ours.
  if (TForm* f = ParentForm()) f->Gone(this);
  // The children belong to their owners, not to the parent, so they are only cut loose; a stale
  // parent_ would be followed by their own destructors.
  for (TControl* c : controls_) c->parent_ = nullptr;
  controls_.clear();
}

// Finds the topmost usable control by searching from the back of the list. Coordinates are turned
// into the child's own at each level; a window control with nothing usable under the point answers
// for itself, so the result is never null. Hidden and disabled controls let the point through to
// what lies beneath.
TControl* TWinControl::ControlAtPos(int x, int y) {
  auto usable = [&](TControl* c) { return c->Visible() && c->Enabled() && c->BoundsRect().Contains(x, y); };
  // Window controls lie above every drawn control of their parent.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->IsWinControl() && usable(*it))
      return static_cast<TWinControl*>(*it)->ControlAtPos(x - (*it)->Left(), y - (*it)->Top());
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (!(*it)->IsWinControl() && usable(*it)) return *it;
  return this;
}

bool TWinControl::Focused() const {
  TForm* f = ParentForm();
  return f && f->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  if (TForm* f = ParentForm()) f->SetActiveControl(this);
}

void TWinControl::KeyDown(int& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(TChar& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::PaintWindow(TCanvas& c) {
  c.Brush.Style = bsSolid;
  c.Brush.Bitmap = nullptr;
  c.Brush.Color = Color();
  c.FillRect(ClientRect());
}

// ---- label

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { AdjustBounds(); }

void TLabel::SetCaption(const std::string& c) {
  if (c == caption_) return;
  caption_ = c;
  AdjustBounds();
  // Needed even after AdjustBounds(): a text of the same size leaves the bounds alone, and
  // SetBounds() then marks nothing.
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout l) {
  if (l == layout_) return;
  layout_ = l;
  Invalidate();
}

void TLabel::SetTransparent(bool t) {
  if (t == transparent_) return;
  transparent_ = t;
  Invalidate();
}

void TLabel::SetWordWrap(bool w) {
  if (w == wordWrap_) return;
  wordWrap_ = w;
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::Resize() {
  if (wordWrap_) AdjustBounds();
}

// Splits the caption at line feeds, then, with word wrap, fills each line with as many words as
// fit. An empty caption still gives one empty line.
std::vector<std::string> TLabel::Lines(TCanvas& c) const {
  std::vector<std::string> out;
  std::string rest = caption_;
  std::vector<std::string> paragraphs;
  for (std::size_t p; (p = rest.find('\n')) != std::string::npos; rest.erase(0, p + 1))
    paragraphs.push_back(rest.substr(0, p));
  paragraphs.push_back(rest);
  for (auto& para : paragraphs) {
    if (!wordWrap_) {
      out.push_back(para);
      continue;
    }
    std::string line;
    std::size_t i = 0;
    bool any = false;
    // The <= gives an empty paragraph one round with an empty word, so blank lines are kept. The
    // last word sets i to size() + 1, which ends the loop.
    while (i <= para.size()) {
      std::size_t j = para.find(' ', i);
      if (j == std::string::npos) j = para.size();
      std::string word = para.substr(i, j - i);
      std::string trial = line.empty() ? word : line + " " + word;
      // A line is closed only when it already holds something, so a word wider than the label gets
      // a line to itself, uncut. If "ab cd" fits and "ab cd ef" does not, the lines are "ab cd"
      // and "ef".
      if (!line.empty() && c.TextWidth(trial) > Width()) {
        out.push_back(line);
        line = word;
      } else {
        line = trial;
      }
      any = true;
      i = j + 1;
    }
    if (any) out.push_back(line);
  }
  return out;
}

void TLabel::AdjustBounds() {
  if (!autoSize_ || adjusting_) return;
  // SetBounds() calls Resize(), which comes back here for wrapped text; the flag stops that second
  // round.
  adjusting_ = true;
  auto& eng = plat::TextEngine::Get();
  plat::FontSpec f = Font().ToFontSpec();
  int lineH = eng.Metrics(f).height;
  if (wordWrap_) {
    TCanvas c;
    c.Font.Assign(Font());
    int n = int(Lines(c).size());
    SetBounds(Left(), Top(), Width(), std::max(1, n) * lineH);
  } else {
    int w = 0;
    int n = 0;
    std::string rest = caption_;
    for (;;) {
      std::size_t p = rest.find('\n');
      w = std::max(w, eng.Width(f, Utf8ToU32(rest.substr(0, p))));
      ++n;
      if (p == std::string::npos) break;
      rest.erase(0, p + 1);
    }
    // Right-justified text keeps its right edge: at Left 100 and Width 40, a new text 25 wide
    // moves Left to 115.
    int l = alignment_ == taRightJustify ? Left() + Width() - w : Left();
    SetBounds(l, Top(), w, n * lineH);
  }
  adjusting_ = false;
}

void TLabel::Paint(TCanvas& c) {
  if (!transparent_) {
    c.Brush.Style = bsSolid;
    c.Brush.Color = Color();
    c.FillRect(ClientRect());
  }
  c.Font.Assign(Font());
  c.Brush.Style = bsClear;
  std::vector<std::string> lines = Lines(c);
  int lineH = c.TextHeight("");
  int total = lineH * int(lines.size());
  // With two lines of 15 in a height of 40, y starts at 0, 5 or 10 for top, centre and bottom.
  int y = layout_ == tlTop ? 0 : layout_ == tlCenter ? (Height() - total) / 2 : Height() - total;
  for (auto& line : lines) {
    int w = c.TextWidth(line);
    int x = alignment_ == taLeftJustify ? 0 : alignment_ == taRightJustify ? Width() - w : (Width() - w) / 2;
    c.TextOut(x, y, line);
    y += lineH;
  }
}

// ---- image

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  picture_.OnChange = [this] { PictureChanged(); };
  // What the game draws on a picture is drawn again when the scale changes.
  picture_.SetKeepSteps(true);
}

TCanvas& TImage::Canvas() {
  // Load() goes first, so a picture still empty after it has nothing to show; it gets the
  // control's size to draw on.
  Load();
  if (picture_.Empty()) picture_.SetSize(Width(), Height());
  return picture_.Canvas();
}

void TImage::PictureChanged() {
  if (autoSize_ && !picture_.Empty() &&
      (picture_.Width() != lastW_ || picture_.Height() != lastH_ || Width() != picture_.Width() ||
       Height() != picture_.Height()))
    SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  // Compared before the last size is overwritten. A change of size repaints the whole control,
  // since a smaller picture also uncovers what lay behind the old one.
  const bool sameSize = picture_.Width() == lastW_ && picture_.Height() == lastH_;
  lastW_ = picture_.Width();
  lastH_ = picture_.Height();
  // Drawing on the picture changes only what it drew on, unless it moved the colour that transparency
  // leaves out (the bottom-left pixel) or the picture is stretched.
  const TRect& changed = picture_.LastChange();
  const bool keyTouched =
      (transparent_ || picture_.Transparent()) && changed.Contains(0, picture_.Height() - 1);
  if (sameSize && !stretch_ && !keyTouched)
    InvalidateArea(changed);
  else
    Invalidate();
}

TRect TImage::OpaqueArea() const {
  // Drawn without a transparent colour, every pixel of the picture is set.
  if (loader_ || stretch_ || transparent_ || picture_.Transparent()) return {};
  return ClientRect().Intersect({0, 0, picture_.Width(), picture_.Height()});
}

void TImage::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  if (v) Load();
  if (v && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void TImage::SetStretch(bool v) {
  if (v == stretch_) return;
  stretch_ = v;
  Invalidate();
}

void TImage::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Invalidate();
}

void TImage::Paint(TCanvas& c) {
  Load();
  if (picture_.Empty()) return;
  bool t = transparent_ || picture_.Transparent();
  if (stretch_)
    c.StretchDraw(ClientRect(), picture_, t);
  else
    c.Draw(0, 0, picture_, t);
}

// ---- edit

TEdit::TEdit(TComponent* owner) : TWinControl(owner) { SetColor(clWhite); }

std::u32string TEdit::Fit(std::u32string t) const {
  if (charCase_ == ecUpperCase)
    for (auto& ch : t) ch = UpperCase(ch);
  // maxLength_ counts code points, not UTF-8 bytes, and 0 means no limit.
  if (maxLength_ > 0 && int(t.size()) > maxLength_) t.resize(std::size_t(maxLength_));
  return t;
}

void TEdit::Changed() {
  // Callers update text_ and caret_ first, so an OnChange handler sees both in their final state.
  Invalidate();
  if (OnChange) OnChange(this);
}

void TEdit::SetText(const std::string& t) {
  std::u32string v = charCase_ == ecUpperCase ? Fit(Utf8ToU32(t)) : Utf8ToU32(t);
  if (v == text_) return;
  text_ = v;
  caret_ = int(text_.size());
  Changed();
}

void TEdit::SetCharCase(TEditCharCase c) {
  charCase_ = c;
  std::u32string v = c == ecUpperCase ? Fit(text_) : text_;
  if (v != text_) {
    text_ = v;
    caret_ = std::min(caret_, int(text_.size()));
    Changed();
  }
}

void TEdit::SetSelStart(int p) {
  // Clamping here lets the arrow keys pass caret_ - 1 or caret_ + 1 without a test at either end,
  // and keeps caret_ a valid index for the editing methods.
  caret_ = std::clamp(p, 0, int(text_.size()));
  Invalidate();
}

void TEdit::PasteFromClipboard() {
  std::u32string in = Utf8ToU32(Application->Backend().ClipboardText());
  std::u32string clean;
  for (char32_t ch : in)
    if (ch >= 32 && ch != 127)
      clean.push_back(ch);
    else if (ch == '\n' || ch == '\r')
      break;  // one line only
  // Like typing, a paste takes only the room left: it never pushes out text already there.
  if (maxLength_ > 0) {
    // With a limit of 10 and 7 characters present, a paste of 5 gives 3. The max covers a text
    // already longer than the limit, where the room would be negative.
    int room = std::max(0, maxLength_ - int(text_.size()));
    if (int(clean.size()) > room) clean.resize(std::size_t(room));
  }
  if (clean.empty()) return;
  std::u32string t = text_.substr(0, std::size_t(caret_)) + clean + text_.substr(std::size_t(caret_));
  std::u32string fitted = Fit(t);
  int caret = std::min(caret_ + int(clean.size()), int(fitted.size()));
  if (fitted == text_) return;
  text_ = fitted;
  caret_ = caret;
  Changed();
}

void TEdit::KeyDown(int& key, TShiftState shift) {
  // The handler goes first and may change key, so the switch below acts on what it leaves: a key
  // set to 0 does nothing here.
  TWinControl::KeyDown(key, shift);
  switch (key) {
    case VK_LEFT: SetSelStart(caret_ - 1); break;
    case VK_RIGHT: SetSelStart(caret_ + 1); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(int(text_.size())); break;
    case VK_DELETE:
      if (caret_ < int(text_.size())) {
        text_.erase(std::size_t(caret_), 1);
        Changed();
      }
      break;
    case VK_INSERT:
      if (shift & ssShift) PasteFromClipboard();
      break;
    case 'V':
      if (shift & ssCtrl) {
        PasteFromClipboard();
        key = 0;
      }
      break;
    default: break;
  }
}

void TEdit::KeyPress(TChar& key) {
  TWinControl::KeyPress(key);
  if (key == 0) return;
  if (key == VK_BACK) {
    if (caret_ > 0) {
      text_.erase(std::size_t(caret_ - 1), 1);
      --caret_;
      Changed();
    }
    return;
  }
  if (key < 32 || key == 127) return;
  if (maxLength_ > 0 && int(text_.size()) >= maxLength_) return;
  char32_t ch = charCase_ == ecUpperCase ? UpperCase(key) : key;
  text_.insert(std::size_t(caret_), 1, ch);
  ++caret_;
  Changed();
}

void TEdit::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  SetFocus();
  // The caret goes to the character boundary nearest the click.
  auto& eng = plat::TextEngine::Get();
  plat::FontSpec f = Font().ToFontSpec();
  int best = 0, bestD = 1 << 30;
  for (int i = 0; i <= int(text_.size()); ++i) {
    // The 1 is the margin at which PaintWindow() draws the text. With boundaries at 1, 9 and 17, a
    // click at 6 is 5, 3 and 11 away, so the caret goes to position 1; on a tie the left one
    // stays.
    int d = std::abs(1 + eng.Width(f, std::u32string_view(text_).substr(0, std::size_t(i))) - x);
    if (d < bestD) bestD = d, best = i;
  }
  SetSelStart(best);
  TWinControl::MouseDown(b, s, x, y);
}

void TEdit::PaintWindow(TCanvas& c) {
  TWinControl::PaintWindow(c);
  c.Font.Assign(Font());
  c.Brush.Style = bsClear;
  std::string t = U32ToUtf8(text_);
  int h = c.TextHeight(t);
  int y = (Height() - h) / 2;
  c.TextOut(1, y, t);
  if (Focused()) {
    // The caret stands after the width of the text before it, from the same margin of 1, and is
    // cut to the box when the font is taller.
    int x = 1 + c.TextWidth(U32ToUtf8(text_.substr(0, std::size_t(caret_))));
    c.Pen.Color = Font().Color();
    c.Pen.Width = 1;
    c.MoveTo(x, std::max(0, y));
    c.LineTo(x, std::min(Height(), y + h));
  }
}

// ---- button

TButton::TButton(TComponent* owner) : TWinControl(owner) {}

void TButton::SetCaption(const std::string& c) {
  if (c == caption_) return;
  caption_ = c;
  Invalidate();
}

void TButton::SetEnabled(bool v) {
  // Focused() is true only with a parent form, so the pointer needs no test.
  if (!v && Focused()) ParentForm()->SetActiveControl(nullptr);
  // Ends a press under way: without tracking_, a release that still arrives does not click.
  if (!v) pressed_ = tracking_ = hot_ = false;
  TWinControl::SetEnabled(v);
}

void TButton::KeyDown(int& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == VK_SPACE || key == VK_RETURN) {
    key = 0;  // the key is used up: no character follows
    Click();
  }
}

void TButton::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) {
    SetFocus();
    // tracking_ says that the press began here, pressed_ that the pointer is still inside. The
    // base MouseDown() is not called: it would set clicking_, while the click of a button is
    // decided by tracking_ in MouseUp().
    tracking_ = true;
    pressed_ = true;
    Invalidate();
  }
  if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}

void TButton::MouseMove(TShiftState s, int x, int y) {
  if (tracking_) {
    bool in = ClientRect().Contains(x, y);
    if (in != pressed_) {
      // tracking_ stays as it is, so moving out only lifts the button, and moving back in presses
      // it again.
      pressed_ = in;
      Invalidate();
    }
  }
  TWinControl::MouseMove(s, x, y);
}

void TButton::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  bool click = false;
  if (b == mbLeft && tracking_) {
    tracking_ = false;
    pressed_ = false;
    Invalidate();
    click = ClientRect().Contains(x, y);
  }
  // Run only after the state is reset and repainting is asked for, since the handler may wait,
  // handle messages or disable the button.
  if (click) Click();
  if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}

void TButton::MouseEnter() {
  hot_ = true;
  Invalidate();
  TWinControl::MouseEnter();
}

void TButton::MouseLeave() {
  hot_ = false;
  Invalidate();
  TWinControl::MouseLeave();
}

void TButton::CaptureLost() {
  if (!tracking_) return;
  // Lost to the release itself, the press still clicks; taken away while held, it never will.
  TForm* f = ParentForm();
  tracking_ = f && (f->ButtonsDown() & ssLeft) == 0;
  pressed_ = false;
  Invalidate();
}

void TButton::PaintWindow(TCanvas& c) {
  DrawState s;
  s.pressed = pressed_;
  s.focused = Focused();
  s.hot = hot_;
  s.enabled = Enabled();
  DrawButton(c, s);
}

void TButton::DrawButton(TCanvas& c, const DrawState& s) {
  int w = Width(), h = Height();
  c.Brush.Style = bsSolid;
  c.Brush.Bitmap = nullptr;
  c.Brush.Color = s.pressed ? kButtonDown : s.hot ? kButtonHot : kButtonFace;
  c.Pen.Width = 1;
  c.Pen.Color = s.focused || s.hot ? kButtonFocusEdge : kButtonEdge;
  c.Rectangle(0, 0, w, h);
  c.Font.Assign(Font());
  if (!s.enabled) c.Font.SetColor(kButtonDisabledText);
  c.Brush.Style = bsClear;
  TPoint e = c.TextExtent(caption_);
  int d = s.pressed ? 1 : 0;
  c.TextOut((w - e.x) / 2 + d, (h - e.y) / 2 + d, caption_);
}

// ---- timer

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  if (Application) Application->AddTimer(this);
  Restart();
}

TTimer::~TTimer() {
  if (Application) Application->RemoveTimer(this);
}

void TTimer::Restart() {
  // Counts from now: a change of interval or of the enabled state gives a full interval before the
  // next tick.
  if (Application) due_ = Application->Backend().Now() + interval_;
}

void TTimer::SetInterval(unsigned ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  Restart();
}

void TTimer::Fire(std::uint64_t now) {
  // firing_ keeps a tick from starting inside its own handler, which may run a message loop and
  // outlast the interval.
  if (firing_ || !Active() || now < due_) return;
  // The next tick is due one interval after this one was; after a long handler, no burst of catch-ups.
  due_ += interval_;
  if (due_ <= now) due_ = now + interval_;
  firing_ = true;
  // Called through a copy: the handler may replace itself while it runs.
  if (TNotifyEvent handler = OnTimer) handler(this);
  firing_ = false;
}
