#pragma once

#include "burnwriter.h"

namespace burn {
struct burn_source;
}

namespace quenlo::disc {

class DiscImage;

// The image as libburn reads it: a thread of its own reads the writer's stream a few MB ahead in
// large pieces, while libburn takes its small ones from memory. `problems`, once the write has
// ended, names the files that did not go in as the walk saw them.
struct ImageFeed {
    burn::burn_source *source = nullptr; // one reference, for writeImage
    StreamProblems problems;
};

ImageFeed imageFeed(const DiscImage &image);

} // namespace quenlo::disc
