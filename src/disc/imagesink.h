#pragma once

#include "iso/imagewriter.h"
#include "progress/progress.h"

#include <QString>
#include <memory>

namespace quenlo::disc {

// The user's text for a failed image write (an errno).
QString imageWriteFailure(const QString &output, int err);

// The temporary file beside the output that the writer fills, made and renamed through the
// output's folder held open, so that a folder shared with others cannot redirect it; removed
// unless committed. It is written where each part of the image lies; what is never written (the
// system area, the ends of sectors, holes of sparse files) reads as zeros. Leftovers of killed
// image writes in that folder go first, whatever image they were for; a live write's stay.
// Raises DiscError when the temporary cannot be made.
class ImageFile : public iso::ImageSink {
public:
    ImageFile(const QString &output, Progress &progress);
    ~ImageFile() override;

    int writeAt(uint64_t offset, const unsigned char *data, uint64_t size) override;
    intptr_t handle() const override;
    int finish(uint64_t size) override;
    bool stopping() const override { return m_progress.cancelRequested(); }
    void advanced(uint64_t bytes) override { m_progress.addBytes(qint64(bytes)); }

    // Syncs the file and renames it to the output; a link at the output's name is replaced,
    // never written through. Raises DiscError.
    void commit();

private:
    struct State;
    QString m_output;
    Progress &m_progress;
    std::unique_ptr<State> m;
};

} // namespace quenlo::disc
