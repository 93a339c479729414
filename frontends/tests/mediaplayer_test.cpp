#include "frontends/mediaplayer.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

namespace kb::frontends {
namespace {

// The program's own backend (or its stand-in where no backend can start) draws into a widget
// it puts on the display; a form deletes its display first, then the player.
TEST(MediaPlayerTest, ThePlayerOutlivesTheDisplayItDrewInto) {
  auto form = std::make_unique<QWidget>();
  auto* display = new QWidget(form.get());
  auto* player = new TMediaPlayer(TMediaPlayer::btPlay, form.get());
  player->SetDisplay(display);
  delete display;
  delete player;
  SUCCEED();
}

TEST(MediaPlayerTest, ADisplayReplacedByAnotherIsLeftEmpty) {
  QWidget form;
  auto* first = new QWidget(&form);
  auto* second = new QWidget(&form);
  TMediaPlayer player(TMediaPlayer::btPlay, &form);
  player.SetDisplay(first);
  player.SetDisplay(second);
  EXPECT_TRUE(first->children().isEmpty());
  player.SetDisplay(nullptr);
  EXPECT_TRUE(second->children().isEmpty());
}

}  // namespace
}  // namespace kb::frontends
