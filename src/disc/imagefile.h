#pragma once

#include "discimage.h"

namespace quenlo::disc {

// Refuses an output that is a folder, has no folder to go into, or lies inside `folder` (the
// image would hold itself). Links are resolved before comparing.
void checkOutput(const QString &output, const QString &folder);

// Writes the whole image to `output`: into a temporary file beside it, renamed into place only
// when every byte arrived and the count matched size(), so a cancel or a failure never leaves a
// part image under that name. Bytes go to `progress`; its cancel gives DiscCancelled.
void writeImageFile(const DiscImage &image, const QString &output, Progress &progress);

} // namespace quenlo::disc
