// Writes the program's compact-disc icon: as a PNG of the given size, for the icon theme, or as a
// Windows .ico holding several sizes, for the Windows build and its installer. Only shapes are
// drawn, so no application object is needed.
#include "ui/theme.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int sizeArgument(const char *text)
{
    const int size = std::atoi(text);
    return size >= 16 && size <= 1024 ? size : 0;
}

QByteArray png(int size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    quenlo::theme::compactDiscImage(size).save(&buffer, "PNG");
    return bytes;
}

void put16(QByteArray &out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), 2);
}

void put32(QByteArray &out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

// ICONDIR, one ICONDIRENTRY a size, then each image as PNG, which Windows Vista and later read
// at every size.
QByteArray icoOf(const std::vector<int> &sizes)
{
    std::vector<QByteArray> images;
    for (int size : sizes)
        images.push_back(png(size));
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(sizes.size()));
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const char side = char(sizes[i] >= 256 ? 0 : sizes[i]);
        out.append(side).append(side).append('\0').append('\0');
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(images[i].size()));
        put32(out, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray &image : images)
        out.append(image);
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && QByteArrayView(argv[1]) == "--ico") {
        std::vector<int> sizes;
        for (int i = 3; i < argc; ++i) {
            const int size = sizeArgument(argv[i]);
            if (size == 0 || size > 256) {
                std::fprintf(stderr, "icon size out of range: %s\n", argv[i]);
                return 2;
            }
            sizes.push_back(size);
        }
        const QByteArray ico = icoOf(sizes);
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png\n       %s --ico OUT.ico SIZE...\n", argv[0], argv[0]);
        return 2;
    }
    const int size = sizeArgument(argv[1]);
    if (size == 0) {
        std::fprintf(stderr, "size out of range: %s\n", argv[1]);
        return 2;
    }
    if (!quenlo::theme::compactDiscImage(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
