#include "text/cyrillic_blocks.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define DEFCODES_CYRILLIC_BLOCKS 1
#endif

namespace text {
namespace {

#if DEFCODES_CYRILLIC_BLOCKS

// For each set of bytes of an eight-byte half to keep, their positions in order (the
// shuffle that gathers them) and how many they are.
struct Gather {
  alignas(8) std::array<unsigned char, 8> positions;
  unsigned char count;
};

constexpr std::array<Gather, 256> kGathers = [] {
  std::array<Gather, 256> gathers{};
  for (unsigned keep = 0; keep < 256; ++keep) {
    Gather& g = gathers[keep];
    g.positions.fill(0x80);  // a shuffle position with the high bit set gives 0
    g.count = 0;
    for (unsigned char i = 0; i < 8; ++i) {
      if (keep & (1u << i)) g.positions[g.count++] = i;
    }
  }
  return gathers;
}();

const bool kHaveSsse3 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();

inline __m128i Bytes(int b) { return _mm_set1_epi8(static_cast<char>(b)); }

inline __m128i Load(std::string_view text, std::size_t at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
}

// The sixteen bytes at `at`, looked at from `done` on. A letter is seen where its
// continuation byte stands, from the byte before it, so that no block waits for the one
// before it. Its index (lead & 1) * 64 + (continuation & 3F) is 16..79 for А..я, and
// index + B0 is its byte.
struct Block {
  __m128i bytes;
  __m128i index;
  unsigned leads;  // the bytes D0 and D1
  unsigned high;   // the bytes above ASCII
  bool plain;      // above ASCII only leads and the letters they begin, none at the text's end
};

inline Block LookAt(std::string_view text, std::size_t at, unsigned done) {
  Block block;
  block.bytes = Load(text, at);
  const __m128i b = block.bytes;
  const __m128i previous = at == 0 ? _mm_slli_si128(b, 1) : Load(text, at - 1);
  const __m128i previousLead = _mm_cmpeq_epi8(_mm_and_si128(previous, Bytes(0xFE)), Bytes(0xD0));
  const __m128i continuation = _mm_cmpeq_epi8(_mm_and_si128(b, Bytes(0xC0)), Bytes(0x80));
  block.index = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(previous, Bytes(1)), 6), _mm_and_si128(b, Bytes(0x3F)));
  const __m128i inRange =
      _mm_and_si128(_mm_cmpgt_epi8(block.index, Bytes(15)), _mm_cmplt_epi8(block.index, Bytes(80)));
  const __m128i letter = _mm_and_si128(_mm_and_si128(continuation, previousLead), inRange);
  const unsigned mask = (0xFFFFu << done) & 0xFFFFu;
  block.leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(b, Bytes(0xFE)), Bytes(0xD0))));
  block.high = static_cast<unsigned>(_mm_movemask_epi8(b)) & mask;
  const auto letters = static_cast<unsigned>(_mm_movemask_epi8(letter));
  const auto leadBefore = static_cast<unsigned>(_mm_movemask_epi8(previousLead));
  // All in one test, without branches: a branch for the rare lead at the text's end cost
  // more than the test.
  const unsigned endsInLead = (at + 16 == text.size()) & (block.leads >> 15);
  block.plain = ((((block.high ^ (block.leads | letters)) | (letters ^ leadBefore)) & mask) | endsInLead) == 0;
  return block;
}

// Gathers the bytes of an eight-byte half to keep to the front.
__attribute__((target("ssse3"))) inline __m128i GatherHalf(__m128i half, unsigned keep) {
  return _mm_shuffle_epi8(half, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kGathers[keep].positions.data())));
}

// Converts the block at `at` from `done` on, writing at `out`: returns the end of what it
// wrote, or nullptr, with nothing written, when the block is not plain there.
__attribute__((target("ssse3"))) char* ConvertBlock(std::string_view text, std::size_t at, unsigned done, char* out) {
  const Block block = LookAt(text, at, done);
  if (!block.plain) return nullptr;
  const __m128i ascii = _mm_cmpgt_epi8(block.bytes, Bytes(-1));
  const __m128i converted = _mm_or_si128(_mm_and_si128(ascii, block.bytes),
                                         _mm_andnot_si128(ascii, _mm_add_epi8(block.index, Bytes(0xB0))));
  const unsigned keep = ~block.leads & (0xFFFFu << done) & 0xFFFFu;  // the leads go
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), GatherHalf(converted, keep & 0xFF));
  out += kGathers[keep & 0xFF].count;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), GatherHalf(_mm_srli_si128(converted, 8), keep >> 8));
  return out + kGathers[keep >> 8].count;
}

#endif

}  // namespace

namespace detail {

#if DEFCODES_CYRILLIC_BLOCKS

bool HaveCyrillicBlocks() { return kHaveSsse3; }

std::size_t ConvertCyrillicBlocks(std::string_view text, std::size_t from, char*& to) {
  const std::size_t size = text.size();
  if (size < 16) return from;
  // Whole blocks while sixteen bytes are left; the output, never ahead of the input, has
  // room for each.
  for (; size - from >= 16; from += 16) {
    char* const end = ConvertBlock(text, from, 0, to);
    if (!end) break;
    to = end;
  }
  // The last bytes as the end of the last sixteen, through a buffer: sixteen bytes written
  // in place might overrun the room.
  if (from < size && size - from < 16) {
    std::array<char, 16> last;
    if (char* const end = ConvertBlock(text, size - 16, static_cast<unsigned>(16 - (size - from)), last.data())) {
      const auto written = static_cast<std::size_t>(end - last.data());
      std::memcpy(to, last.data(), written);
      to += written;
      from = size;
    }
  }
  // A lead that the last block converted left out is its letter's: the caller starts there.
  if (from < size && from > 0 && (static_cast<unsigned char>(text[from - 1]) & 0xFE) == 0xD0) --from;
  return from;
}

#else

bool HaveCyrillicBlocks() { return false; }

std::size_t ConvertCyrillicBlocks(std::string_view, std::size_t from, char*&) { return from; }

#endif

}  // namespace detail
}  // namespace text
