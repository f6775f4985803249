// Built with -mssse3 where the processor is x86-64; the code runs only when HavePlainBlocks().

#include "text/utf8_to_cp1251_ssse3.h"

#include <array>
#include <cstring>

#include "simd/path.h"

#if defined(__x86_64__)
#include <tmmintrin.h>

#include "simd/plain_text.h"
#include "simd/vector.h"

namespace text {
namespace {

using Bytes = simd::Bytes<16>;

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

// Gathers the bytes of an eight-byte half to keep to the front.
inline __m128i GatherHalf(__m128i half, unsigned keep) {
  return _mm_shuffle_epi8(half, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kGathers[keep].positions.data())));
}

// Converts the sixteen bytes at `at` from `done` on, writing at `out`: returns the end of
// what it wrote, or nullptr, with nothing written, when they are not plain text there or end
// the text in a lead. A letter is converted where its second byte stands, from the byte
// before it, so that no block waits for the one before it; the leads are left out.
char* ConvertBlock(std::string_view text, std::size_t at, unsigned done, char* out) {
  const Bytes v = Bytes::Load(text.data() + at);
  const Bytes before = at == 0
                           ? Bytes{reinterpret_cast<Bytes::Native>(_mm_slli_si128(reinterpret_cast<__m128i>(v.v), 1))}
                           : Bytes::Load(text.data() + at - 1);
  const unsigned mask = (0xFFFFu << done) & 0xFFFFu;
  simd::PlainBytes<Bytes> plain = simd::LookAtLetters(v, before);
  if ((static_cast<unsigned>(plain.notPlain.Bits()) & mask) != 0) plain = simd::LookAtPlain(v, before);
  const auto leads = static_cast<unsigned>(plain.leads.Bits());
  // All in one test, without branches: a branch for the rare lead at the text's end cost
  // more than the test.
  const unsigned endsInLead = (at + 16 == text.size()) & (leads >> 15);
  if (((static_cast<unsigned>(plain.notPlain.Bits()) & mask) | endsInLead) != 0) return nullptr;
  // A character's second byte becomes its Windows-1251 byte; ASCII stays.
  const auto converted = reinterpret_cast<__m128i>((v + plain.added.Where(v.High())).v);
  const unsigned keep = ~leads & mask;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), GatherHalf(converted, keep & 0xFF));
  out += kGathers[keep & 0xFF].count;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), GatherHalf(_mm_srli_si128(converted, 8), keep >> 8));
  return out + kGathers[keep >> 8].count;
}

}  // namespace

namespace detail {

bool HavePlainBlocks() { return simd::DefaultPath() >= simd::Path::Avx2; }

std::size_t ConvertPlainBlocks(std::string_view text, std::size_t from, char*& to) {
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
  // A lead that the last block converted left out is its character's: the caller starts there.
  if (from < size && from > 0) {
    const auto last = static_cast<unsigned char>(text[from - 1]);
    if (last == 0xC2 || last == 0xD0 || last == 0xD1) --from;
  }
  return from;
}

}  // namespace detail
}  // namespace text

#else

namespace text::detail {

bool HavePlainBlocks() { return false; }

std::size_t ConvertPlainBlocks(std::string_view, std::size_t from, char*&) { return from; }

}  // namespace text::detail

#endif
