// Indexes into the resource tree's image list (16 x 15 pixels each).
#pragma once

namespace kvx {

enum TreeImage : int {
    kImageMovie = 0,
    kImageClosedFolder = 1,  // category items, package folders, any collapsed item
    kImageOpenFolder = 2,    // any expanded item
    kImageShape = 3,
    kImageBitmap = 4,
    kImageEventSound = 5,
    kImageSprite = 6,
    kImageButton = 8,
    kImageFont = 9,
    kImageFrame = 10,
    kImageScript = 11,
    kImageMorphShape = 12,
    kImageVideo = 13,  // also the root of a video file
    kImageMisc = 14,
    kImageComponent = 16,
    kImageFlexMovie = 17,
    kImageFlexApplication = 18,
    kImageFlexItem = 19,
    kImageEditText = 20,
    kImageStaticText = 21,
    kImageHtmlText = 22,
    kImageStreamSound = 23,
    kTreeImageCount = 24,
};

} // namespace kvx
