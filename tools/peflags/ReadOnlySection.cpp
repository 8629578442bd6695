// trv_readonly_section <image> <section>: clears the write flag of one section
// of a PE image. GNU ld always makes .rsrc writable, which gives every process
// that maps the image its own copy of those pages.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint32_t kMemWrite = 0x80000000u;
constexpr size_t kSectionHeaderSize = 40;

// Little-endian whatever the host. The caller must have checked that at + 3 is inside b. The top
// byte is widened first, since shifting it as an int could reach the sign bit.
uint32_t Read32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(const std::vector<unsigned char>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

int Fail(const char* image, const char* why) {
  std::fprintf(stderr, "trv_readonly_section: %s: %s\n", image, why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A section header holds 8 name bytes, so a longer argument could never match.
  if (argc != 3 || std::strlen(argv[2]) > 8) {
    std::fprintf(stderr, "usage: trv_readonly_section <image> <section>\n");
    return 2;
  }
  const char* image = argv[1];
  std::ifstream in(image, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) return Fail(image, "cannot read");
  if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z') return Fail(image, "not a PE image");
  size_t pe = Read32(b, 0x3c);
  if (pe + 24 > b.size() || std::memcmp(&b[pe], "PE\0\0", 4) != 0) return Fail(image, "not a PE image");
  size_t sections = Read16(b, pe + 6);
  // The table follows the signature and file header (24 bytes) and the optional header: pe 0x80
  // with optional size 0xF0 gives 0x188.
  size_t table = pe + 24 + Read16(b, pe + 20);
  // Keeps every header read in the loop within b.
  if (table + sections * kSectionHeaderSize > b.size()) return Fail(image, "truncated section table");
  for (size_t i = 0; i < sections; ++i) {
    size_t header = table + i * kSectionHeaderSize;
    // The ninth byte ends a name that fills all 8.
    char name[9] = {};
    std::memcpy(name, &b[header], 8);
    if (std::strcmp(name, argv[2]) != 0) continue;
    // 0xC0000040 becomes 0x40000040; the other flags stay.
    uint32_t flags = Read32(b, header + 36) & ~kMemWrite;
    // in together with out keeps the contents; out alone would truncate the image.
    std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff(header + 36));
    for (int k = 0; k < 4; ++k) out.put(char(flags >> (8 * k)));
    // Closing flushes, so the check below also sees late write errors.
    out.close();
    if (out.fail()) return Fail(image, "cannot write");
    return 0;
  }
  return Fail(image, "no such section");
}
