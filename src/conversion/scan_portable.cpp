// The scan's hot loop a byte at a time, for processors without a vector path.

#include "conversion/scan_core.h"

namespace conversion {
namespace {

BlockMasks ClassifyPortable(const char* p) { return ClassifyBytes(p, 64); }

}  // namespace

void ScanPortable(ScanBatch& batch) { ScanFor<ClassifyPortable>(batch); }

}  // namespace conversion
