// Temporary: dumps the buttons' looks to /tmp/xbtn for inspection.
#include "controls/xbutton.h"

#include <gtest/gtest.h>

#include "platform/png.h"
#include "support/headless.h"

namespace {
// Puts eight buttons of differing shading, kind and frame settings on one headless form, then
// drives pointer, press, focus and enabled state, writing the whole form as a PNG after each
// stage. The stages build on each other: focus and pointer position carry over from one picture to
// the next.
class Dump : public HeadlessTest {};

TEST_F(Dump, Looks) {
  TForm* form = Application->CreateForm<TForm>();
  form->SetClientWidth(330);
  form->SetClientHeight(130);
  form->SetColor(RGB(196, 170, 120));
  struct B { const char* cap; TXShading sh; int w, h, fh; TColor fc; };
  B bs[] = {{"Start", xbtnYellow, 89, 37, 19, 64}, {"OK", xbtnGreen, 77, 33, 16, clBlack}, {"OK", xbtnOrange, 77, 33, 16, clBlack}, {"Stopp", xbtnRed, 89, 37, 19, 64}};
  TXButton* x[4];
  int left = 5;
  for (int i = 0; i < 4; ++i) {
    x[i] = Create<TXButton>(form);
    x[i]->SetParent(form);
    x[i]->SetBounds(left, 5, bs[i].w, bs[i].h);
    // Leaves a gap of 5 after each button, so the lefts run 5, 99, 181, 263.
    left += bs[i].w + 5;
    x[i]->SetCaption(bs[i].cap);
    x[i]->Font().SetHeight(bs[i].fh);
    x[i]->Font().SetColor(bs[i].fc);
    x[i]->SetShading(bs[i].sh);
    x[i]->SetColor(2543833);
    // With both frames off, these four show only the plain, pressed and disabled looks.
    x[i]->SetFocusFrame(false);
    x[i]->SetCaptureFrame(false);
    x[i]->SetDefaultFrames(false);
  }
  TXButton* v = Create<TXButton>(form);
  v->SetParent(form);
  v->SetCaption("Vertikal");
  v->SetBounds(5, 50, 75, 25);
  v->SetShading(xbtnBlue);
  // Turning vertical exchanges the sides, so the 75 x 25 set above becomes 25 x 75.
  v->SetKind(xbtnVertical);
  TXButton* f = Create<TXButton>(form);
  f->SetParent(form);
  f->SetCaption("Fokus");
  f->SetBounds(40, 50, 75, 25);
  f->SetShading(xbtnPurple);
  TXButton* h = Create<TXButton>(form);
  h->SetParent(form);
  h->SetCaption("Hover");
  h->SetBounds(120, 50, 75, 25);
  TXButton* fv = Create<TXButton>(form);
  fv->SetParent(form);
  fv->SetCaption("Fok");
  fv->SetBounds(200, 50, 75, 25);
  fv->SetKind(xbtnVertical);
  fv->SetDefaultFrames(false);
  fv->SetShading(xbtnGreen);
  form->Show();
  Application->ProcessMessages();
  f->SetFocus();
  auto dump = [&](const char* n) {
    // Handles pending input first, so the repaint shows the look it leads to.
    Application->ProcessMessages();
    form->Repaint();
    plat::WritePng(std::string("/tmp/xbtn/") + n + ".png", form->Frame().Pixels(), form->Frame().Width(), form->Frame().Height());
  };
  // Lands on h while f holds the focus, so one picture has both frames.
  hb->MoveToClient(150, 60);
  dump("normal");
  hb->MoveToClient(10, 10);
  hb->Press();
  dump("pressed0");
  hb->Release();
  hb->MoveToClient(210, 60);
  Application->ProcessMessages();
  hb->Press();
  dump("pressedv");
  hb->Release();
  // Over bare form, so fv shows its focus frame rather than the hover one.
  hb->MoveToClient(300, 120);
  Application->ProcessMessages();
  fv->SetFocus();
  dump("focusv");
  for (auto* b : x) b->SetEnabled(false);
  v->SetEnabled(false);
  dump("disabled");
}
}  // namespace
