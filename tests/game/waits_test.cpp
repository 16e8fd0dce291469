// The waits of the game: each says when the program is closing, also when it would not have to wait.
#include <cstdint>
#include <optional>

#include "support/form1_fixture.h"

TEST_F(Form1Test, EveryWaitSaysTheProgramIsClosingAndWaitsNoMore) {
  // Not closing: a condition that holds is no wait at all.
  int asked = 0;
  EXPECT_TRUE(f->WaitUntil([&] { return ++asked > 0; }));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(f->pause(0));

  Application->Terminate();
  const std::uint64_t t0 = hb->Now(), waits = Application->BlockingWaits();
  EXPECT_FALSE(f->WaitUntil([] { return true; }));
  EXPECT_FALSE(f->pause(0));
  EXPECT_FALSE(f->pause(1000));
  std::optional<std::uint32_t> due;
  EXPECT_FALSE(f->NextFrame(100, due));
  due = GetTickCount();
  EXPECT_FALSE(f->NextFrame(100, due));
  EXPECT_EQ(hb->Now(), t0);
  EXPECT_EQ(Application->BlockingWaits(), waits);
}
