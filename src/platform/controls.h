// Components and controls: ownership, bounds, stacking, mouse and keys, and the standard controls
// (TLabel, TImage, TPanel, TEdit, TButton, TTimer).
// Sections: component, control, window control, label, image, panel, edit, button, timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics.h"
#include "types.h"

class TWinControl;
class TForm;

// ---- component

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner) : owner_(owner) {}
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int i) const { return components_[std::size_t(i)].get(); }
  // By name, without regard to case; nullptr when there is none.
  TComponent* FindComponent(const std::string& name) const;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  int Tag() const { return tag_; }
  void SetTag(int t) { tag_ = t; }

  // Frees an owned component now (nullptr or a stranger: nothing).
  void FreeComponent(TComponent* c);

  // Takes ownership of a component created with this as its owner.
  template <class T>
  T* Adopt(std::unique_ptr<T> c) {
    T* raw = c.get();
    components_.push_back(std::move(c));
    raw->Loaded();
    return raw;
  }

 protected:
  virtual void Loaded() {}
  // Frees every owned component, the latest first.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<std::unique_ptr<TComponent>> components_;
  std::string name_;
  int tag_ = 0;
};

// Creates a component owned (and later deleted) by `owner`.
template <class T, class... A>
T* Create(TComponent* owner, A&&... args) {
  return owner->Adopt(std::make_unique<T>(owner, std::forward<A>(args)...));
}

// ---- control

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* p);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void SetBounds(int l, int t, int w, int h);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  TRect ClientRect() const { return {0, 0, width_, height_}; }

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent up to the form.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h) { hint_ = h; }
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  void BringToFront();
  void SendToBack();
  void Invalidate();
  // Only `r` of the control's client area needs painting again.
  void InvalidateArea(const TRect& r);
  void Repaint();  // paints now
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  // Position of this control's (0, 0) in the form's client area.
  TPoint FormOrigin() const;
  TForm* ParentForm() const;
  virtual bool IsWinControl() const { return false; }

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Input, as the form delivers it (coordinates in this control's client area).
  virtual void MouseDown(TMouseButton b, TShiftState s, int x, int y);
  virtual void MouseUp(TMouseButton b, TShiftState s, int x, int y);
  virtual void MouseMove(TShiftState s, int x, int y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void CaptureLost() {}
  virtual void Click();

  virtual void Paint(TCanvas&) {}
  // The device scale changed: what a control drew for itself at the old one is drawn again.
  virtual void ScaleChanged() {}
  // The part of the client area that Paint covers with opaque pixels whatever lies beneath: the form
  // need not paint what is below it there.
  virtual TRect OpaqueArea() const { return {}; }

 protected:
  virtual void Resize() {}
  virtual void FontChanged() { Invalidate(); }
  bool Clicking() const { return clicking_; }

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true;
  bool clicking_ = false;
  TCursor cursor_ = crDefault;
  std::string hint_;
  TColor color_ = clBtnFace;
  TFont font_;
};

class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

// ---- window control

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner) : TControl(owner) {}
  ~TWinControl() override;
  bool IsWinControl() const override { return true; }

  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int i) const { return controls_[std::size_t(i)]; }
  // The topmost visible, enabled control at (x, y) of this client area, descending into window
  // controls; this control itself when no child is there.
  TControl* ControlAtPos(int x, int y);

  virtual bool CanFocus() const { return false; }
  bool Focused() const;
  void SetFocus();
  virtual void WantsFocus(bool) {}  // called when the focus arrives or leaves
  virtual bool TakesText() const { return false; }

  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyDown;
  virtual void KeyDown(int& key, TShiftState shift);
  virtual void KeyPress(TChar& key);

  // Its own look, under its children.
  virtual void PaintWindow(TCanvas& c);

 private:
  friend class TControl;
  std::vector<TControl*> controls_;  // stacking order, bottom first
};

// ---- label

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;
enum class TTextLayout { tlTop, tlCenter, tlBottom };
using enum TTextLayout;

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w);

  void Paint(TCanvas& c) override;

 protected:
  void FontChanged() override;
  void Resize() override;

 private:
  std::vector<std::string> Lines(TCanvas& c) const;
  void AdjustBounds();
  std::string caption_;
  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool transparent_ = false;
  bool wordWrap_ = false;
  bool adjusting_ = false;
};

// ---- image

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  TBitmap& Picture() {
    Load();
    return picture_;
  }
  // The picture comes from `load` the first time it is needed (painted, read or drawn on): a picture
  // not shown yet costs nothing while the window starts.
  void SetPictureLoader(std::function<void(TBitmap&)> load) { loader_ = std::move(load); }
  // The picture's canvas; an empty picture first gets the control's size.
  TCanvas& Canvas();
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);

  void Paint(TCanvas& c) override;
  TRect OpaqueArea() const override;

 private:
  void PictureChanged();
  void Load() {
    if (!loader_) return;
    auto load = std::move(loader_);
    loader_ = nullptr;
    load(picture_);
  }
  std::function<void(TBitmap&)> loader_;
  TBitmap picture_;
  bool autoSize_ = false, stretch_ = false, transparent_ = false;
  int lastW_ = 0, lastH_ = 0;
};

// ---- panel

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner) : TWinControl(owner) {}
};

// ---- edit

enum class TEditCharCase { ecNormal, ecUpperCase };
using enum TEditCharCase;

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  std::string Text() const { return U32ToUtf8(text_); }
  void SetText(const std::string& t);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n) { maxLength_ = n; }
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase c);
  int SelStart() const { return caret_; }
  void SetSelStart(int p);
  void PasteFromClipboard();

  TNotifyEvent OnChange;

  bool CanFocus() const override { return Showing() && Enabled(); }
  bool TakesText() const override { return true; }
  void WantsFocus(bool) override { Invalidate(); }
  void KeyDown(int& key, TShiftState shift) override;
  void KeyPress(TChar& key) override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void PaintWindow(TCanvas& c) override;

 private:
  std::u32string Fit(std::u32string t) const;  // case and length rules
  void Changed();
  std::u32string text_;
  int maxLength_ = 0;  // 0: no limit
  TEditCharCase charCase_ = ecNormal;
  int caret_ = 0;
};

// ---- button

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);

  bool CanFocus() const override { return Showing() && Enabled(); }
  void WantsFocus(bool) override { Invalidate(); }
  void SetEnabled(bool v) override;
  void KeyDown(int& key, TShiftState shift) override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseMove(TShiftState s, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void CaptureLost() override;
  void PaintWindow(TCanvas& c) override;

  // The look; the shaded button replaces it.
  struct DrawState {
    bool pressed = false, focused = false, hot = false, enabled = true;
  };
  virtual void DrawButton(TCanvas& c, const DrawState& s);

 protected:
  bool Pressed() const { return pressed_; }
  bool Hot() const { return hot_; }

 private:
  std::string caption_;
  bool pressed_ = false;   // held down and the pointer over it
  bool tracking_ = false;  // left button went down here
  bool hot_ = false;
};

// ---- timer

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);  // 0 stops it
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  TNotifyEvent OnTimer;

  // The application's timer pump.
  // A timer without a handler does not run, so it never wakes the loop for nothing.
  bool Active() const { return enabled_ && interval_ > 0 && OnTimer != nullptr; }
  bool Firing() const { return firing_; }  // its handler runs: it cannot fire again until that returns
  std::uint64_t Due() const { return due_; }
  void Fire(std::uint64_t now);

 private:
  void Restart();
  unsigned interval_ = 1000;
  bool enabled_ = true;
  bool firing_ = false;
  std::uint64_t due_ = 0;
};
