/*
 * Checks that a picture packed into runs unpacks to the same pixels, and that a small store of
 * finished drawings gives one back only when the key, the starting picture and the pixel ratio all
 * match. Start notes the picture a drawing begins from and the next Keep files the result under
 * its key, so the tests call them in that order.
 */
#include "graphs/forms/kept_pictures.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmo {
namespace {

// A picture like the graph's: a background, a frame and a few lines of other colours.
QImage Picture(QRgb line) {
  QImage image(58, 31, QImage::Format_RGB32);
  image.fill(qRgb(128, 128, 128));
  for (int x = 5; x < 53; ++x) image.setPixel(x, 3, qRgb(0, 0, 0));
  // The row steps through 10 to 16 with x, so neighbouring pixels of the line lie in different
  // rows and cut the background into short runs.
  for (int x = 10; x < 40; ++x) image.setPixel(x, 10 + x % 7, line);
  return image;
}

TEST(CompactPictureTest, KeepsEveryPixelAndKnowsItsOwn) {
  const QImage a = Picture(qRgb(255, 0, 0));
  const CompactPicture kept(a);
  EXPECT_TRUE(kept.Picture() == a);
  EXPECT_TRUE(kept.Holds(a));
  EXPECT_LT(kept.Bytes(), static_cast<std::size_t>(a.sizeInBytes()) / 4) << "runs take a fraction of the pixels";
  QImage one_pixel = a.copy();
  one_pixel.setPixel(57, 30, qRgb(128, 128, 129));
  EXPECT_FALSE(kept.Holds(one_pixel));
  EXPECT_FALSE(kept.Holds(a.copy(0, 0, 57, 31))) << "another size";
  EXPECT_TRUE(CompactPicture(QImage()).Picture().isNull());
}

TEST(KeptPicturesTest, PutsBackOnlyFromTheSamePictureAndKeepsTheLastEight) {
  KeptPictures kept;
  const QImage before = Picture(qRgb(128, 128, 128)), after = Picture(qRgb(255, 0, 0));
  // One round more than kMost, so the last Keep has to push out graph 0, and graph 1 is then the
  // oldest one left.
  for (int i = 0; i <= static_cast<int>(KeptPictures::kMost); ++i) {
    kept.Start(before);
    kept.Keep("graph " + std::to_string(i), after, 1, 10, 20);
  }
  EXPECT_EQ(kept.Count(), KeptPictures::kMost);
  EXPECT_EQ(kept.Find("graph 0", before, 1), nullptr) << "the oldest went first";
  const KeptPictures::Kept* k = kept.Find("graph 1", before, 1);
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(k->after.Picture() == after);
  EXPECT_EQ(k->end_x, 10);
  EXPECT_EQ(k->end_y, 20);
  EXPECT_EQ(kept.Find("graph 1", after, 1), nullptr) << "started from another picture";
  EXPECT_EQ(kept.Find("graph 1", before, 2), nullptr) << "another pixel ratio";
  // Keeping without a start keeps nothing; the same key replaces its picture.
  kept.Keep("graph 99", after, 1, 0, 0);
  EXPECT_EQ(kept.Find("graph 99", before, 1), nullptr);
  kept.Start(before);
  kept.Keep("graph 1", before, 1, 0, 0);
  EXPECT_TRUE(kept.Find("graph 1", before, 1)->after.Picture() == before);
  EXPECT_EQ(kept.Count(), KeptPictures::kMost);
  kept.Clear();
  EXPECT_EQ(kept.Count(), 0u);
}

}  // namespace
}  // namespace velmo
