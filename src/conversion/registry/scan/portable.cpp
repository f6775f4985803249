// The scan's hot loop a byte at a time, for processors without a vector path.

#include "conversion/registry/scan/hot_loop.h"

namespace conversion {

void ScanPortable(ScanBatch& batch) { ScanFor<ByteClassifier>(batch); }

}  // namespace conversion
