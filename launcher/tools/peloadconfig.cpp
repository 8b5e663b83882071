// Build tool: points a PE executable's load-configuration entry (data directory 10) at its
// section ".lcfg", for 32-bit (the launcher) and 64-bit images (quenlo.exe).
// Usage: peloadconfig <file.exe>. Exit 0 when done, 1 on any fault.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t read32(const std::vector<char> &b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t read16(const std::vector<char> &b, size_t at)
{
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

void write32(std::vector<char> &b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

int fail(const char *why)
{
    std::fprintf(stderr, "peloadconfig: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return fail("usage: peloadconfig <file.exe>");
    std::vector<char> b;
    {
        std::ifstream in(argv[1], std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z')
        return fail("not an executable");
    const size_t pe = read32(b, 0x3c);
    if (pe + 24 + 96 + 16 * 8 > b.size() || std::memcmp(b.data() + pe, "PE\0\0", 4) != 0)
        return fail("no PE header");
    const size_t coff = pe + 4;
    const uint16_t sections = read16(b, coff + 2), optionalSize = read16(b, coff + 16);
    const size_t optional = coff + 20;
    const uint16_t magic = read16(b, optional);
    if (magic != 0x10b && magic != 0x20b)
        return fail("not a 32-bit or 64-bit image");
    const bool wide = magic == 0x20b;
    const size_t directories = optional + (wide ? 112 : 96);
    if (optionalSize < (wide ? 112 : 96) + 11 * 8)
        return fail("the optional header has no load-configuration entry");
    const size_t table = optional + optionalSize;
    if (table + size_t(sections) * 40 > b.size())
        return fail("section table cut short");
    for (uint16_t i = 0; i < sections; ++i) {
        const size_t s = table + size_t(i) * 40;
        if (std::strncmp(b.data() + s, ".lcfg", 8) != 0)
            continue;
        const uint32_t rva = read32(b, s + 12), raw = read32(b, s + 20);
        if (raw + 4 > b.size())
            return fail(".lcfg outside the file");
        // The directory's own Size says how much of it there is; Windows XP wants 64 in the
        // header entry, as Microsoft's linker writes for images that run there. A 64-bit image
        // gives the directory's size.
        const uint32_t size = read32(b, raw);
        if (size < 64)
            return fail(".lcfg holds no load configuration");
        write32(b, directories + 10 * 8, rva);
        write32(b, directories + 10 * 8 + 4, wide ? size : 64);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(b.data(), std::streamsize(b.size()));
        return out ? 0 : fail("cannot write");
    }
    return fail("no .lcfg section");
}
