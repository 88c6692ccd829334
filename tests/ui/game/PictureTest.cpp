// HUD and backdrop pictures: the embedded image when the build has it, else a stand-in of the
// picture's size, made once.
#include <gtest/gtest.h>

#include "kit/Assets.h"
#include "ui/game/Picture.h"

namespace {

TEST(Pictures, MissingPictureGetsAStandInOfItsSizeMadeOnce) {
  int painted = 0;
  auto paint = [&](kit::BitmapData& bd) {
    ++painted;
    pictures::box(0xFF112233, 0xFFFFFFFF, 2)(bd);
  };
  auto a = pictures::data("img/no_such_picture.png", 36, 35, paint);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 36);
  EXPECT_EQ(a->height(), 35);
  EXPECT_EQ(a->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(a->getPixel32(2, 2), 0xFF112233u);
  EXPECT_EQ(a->getPixel32(35, 34), 0xFFFFFFFFu);
  EXPECT_EQ(pictures::data("img/no_such_picture.png", 36, 35, paint), a);
  EXPECT_EQ(painted, 1);

  // A shipped picture is the decoded asset, shown smoothed.
  auto bm = pictures::bitmap("img/particles.png", 1, 1, paint);
  EXPECT_EQ(bm->bitmapData, kit::Assets::getBitmapData("img/particles.png"));
  EXPECT_TRUE(bm->smoothing);
  EXPECT_EQ(painted, 1);
}

}  // namespace
