#include "text/cyrillic_blocks.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define DEFCODES_CYRILLIC_BLOCKS 1
#endif

namespace text {
namespace {

// A lead D0 or D1 and a continuation byte that make a letter А..я: D0 90..BF, D1 80..8F.
bool IsLetter(unsigned char lead, unsigned char next) {
  return (lead == 0xD0 && next >= 0x90 && next <= 0xBF) || (lead == 0xD1 && next >= 0x80 && next <= 0x8F);
}

// ScanPlainText a byte at a time, the whole text as one block.
bool ScanBytes(std::string_view text, std::vector<std::size_t>& odd) {
  bool letters = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) continue;
    if (i + 1 == text.size() || !IsLetter(c, static_cast<unsigned char>(text[i + 1]))) {
      odd.push_back(0);
      return letters;
    }
    letters = true;
    ++i;
  }
  return letters;
}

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

// MinGW-w64 does not align the stack for 32-byte values: no AVX2 for Windows.
const bool kHaveAvx2 = [] {
#if defined(_WIN32)
  return false;
#else
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#endif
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

// ScanPlainText's test of one block, noting it.
inline void Scan(std::string_view text, std::size_t at, unsigned done, std::vector<std::size_t>& odd,
                 unsigned& any) {
  const Block block = LookAt(text, at, done);
  if (block.plain) {
    any |= block.high;
  } else {
    odd.push_back(at);
  }
}

__attribute__((target("avx2"))) inline __m256i Bytes32(int b) { return _mm256_set1_epi8(static_cast<char>(b)); }

// ScanPlainText's blocks from `at` (at least 1) on, thirty-two bytes at a time while more
// are left (the last bytes, with the test of a lead at the text's end, are the caller's),
// where the processor has AVX2: LookAt's test on twice the bytes. Notes the odd pairs in
// `odd` and returns where it stopped, after `most` of them at the latest.
__attribute__((target("avx2"))) std::size_t ScanPairs(std::string_view text, std::size_t at,
                                                      std::vector<std::size_t>& odd, unsigned& any,
                                                      std::size_t most) {
  const __m256i leadMask = Bytes32(0xFE), lead = Bytes32(0xD0), continuationMask = Bytes32(0xC0);
  const __m256i continuation = Bytes32(0x80), one = Bytes32(1), low = Bytes32(0x3F);
  const __m256i fifteen = Bytes32(15), eighty = Bytes32(80);
  unsigned seen = 0;  // in a register, not behind the reference
  for (; text.size() - at > 32 && odd.size() < most; at += 32) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at));
    const __m256i previous = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at - 1));
    const __m256i isLead = _mm256_cmpeq_epi8(_mm256_and_si256(b, leadMask), lead);
    const __m256i previousLead = _mm256_cmpeq_epi8(_mm256_and_si256(previous, leadMask), lead);
    const __m256i isContinuation = _mm256_cmpeq_epi8(_mm256_and_si256(b, continuationMask), continuation);
    const __m256i index =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(previous, one), 6), _mm256_and_si256(b, low));
    const __m256i inRange = _mm256_and_si256(_mm256_cmpgt_epi8(index, fifteen), _mm256_cmpgt_epi8(eighty, index));
    const __m256i letter = _mm256_and_si256(_mm256_and_si256(isContinuation, previousLead), inRange);
    const auto leads = static_cast<unsigned>(_mm256_movemask_epi8(isLead));
    const auto letters = static_cast<unsigned>(_mm256_movemask_epi8(letter));
    const auto leadBefore = static_cast<unsigned>(_mm256_movemask_epi8(previousLead));
    const auto high = static_cast<unsigned>(_mm256_movemask_epi8(b));
    if (((high ^ (leads | letters)) | (letters ^ leadBefore)) == 0) {
      seen |= high;
    } else {
      odd.push_back(at);
    }
  }
  any |= seen;
  return at;
}

#endif

}  // namespace

bool ScanPlainText(std::string_view text, std::vector<std::size_t>& odd, [[maybe_unused]] std::size_t most) {
#if DEFCODES_CYRILLIC_BLOCKS
  const std::size_t first = odd.size();
  const std::size_t size = text.size();
  if (size < 16) return ScanBytes(text, odd);
  unsigned any = 0;
  std::size_t at = 0;
  const auto full = [&] { return odd.size() - first >= most; };
  if (kHaveAvx2 && size >= 48) {
    Scan(text, 0, 0, odd, any);  // the first sixteen bytes have none before them
    // The odd pairs, then each of their halves, by sixteen.
    const std::size_t pairs = odd.size();
    at = ScanPairs(text, 16, odd, any, first + most);
    std::vector<std::size_t> halves;
    for (std::size_t i = pairs; i < odd.size(); ++i) halves.push_back(odd[i]);
    odd.resize(pairs);
    for (const std::size_t pair : halves) {
      Scan(text, pair, 0, odd, any);
      Scan(text, pair + 16, 0, odd, any);
    }
  }
  unsigned seen = 0;
  for (; size - at >= 16 && !full(); at += 16) Scan(text, at, 0, odd, seen);
  any |= seen;
  if (at < size && !full()) Scan(text, size - 16, static_cast<unsigned>(16 - (size - at)), odd, any);
  return any != 0;
#else
  return ScanBytes(text, odd);
#endif
}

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
