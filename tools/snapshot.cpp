// Developer tool: runs the window headless to a named point and writes what it shows as PNG.
//   snapshot POINT OUT.png      POINT: fade (during the fade-in), table (the table as the intro starts)
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/headless/headless_backend.h"
#include "unit1.h"

int main(int argc, char** argv) {
  const std::map<std::string, std::function<bool()>> points = {
      {"fade", [] { return Form1->AlphaBlendValue() == 130; }},
      {"table", [] { return Form1->Timer1->Interval() == 10; }},
  };
  if (argc != 3 || !points.count(argv[1])) {
    std::fprintf(stderr, "usage: snapshot POINT OUT.png\npoints:");
    for (auto& [name, _] : points) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  auto backend = std::make_unique<plat::HeadlessBackend>();
  plat::HeadlessBackend* hb = backend.get();
  InitApplication(std::move(backend));
  Form1 = Application->CreateForm<TForm1>();
  const auto& reached = points.at(argv[1]);
  bool saved = false, ok = false;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (saved || !reached()) return;
    Form1->Repaint();
    ok = b.SavePng(argv[2]);
    saved = true;
    b.CloseWindow();
  };
  Application->Run();
  DoneApplication();
  if (!ok) std::fprintf(stderr, "snapshot: %s\n", saved ? "cannot write the file" : "the point was not reached");
  return ok ? 0 : 1;
}
