// The scan's hot loop a byte at a time, for processors without a vector path.

#include "conversion/scan_core.h"

namespace conversion {
namespace {

struct Portable {
  template <bool kPlainText>
  static BlockMasks Classify(const char* p) {
    return ClassifyBytes<kPlainText>(p, 64, kPlainText ? static_cast<unsigned char>(p[-1]) : 0);
  }
};

}  // namespace

void ScanPortable(ScanBatch& batch) { ScanFor<Portable>(batch); }

}  // namespace conversion
