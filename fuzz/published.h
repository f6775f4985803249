#pragma once
// The bytes a registry's publication had, for the reference: a spreadsheet's re-saved copy
// of today's shape is read as the publication it was made from, as the rewrite gives it
// (resaved_copy_test holds the rewrite to its rules); any other file as it is.

#include <string>
#include <string_view>

#include "conversion/registry/resaved_copy.h"

inline std::string Published(std::string_view source) {
  conversion::ResavedCopy copy(conversion::ResavedCopy::Pieces::MayRewrite);
  std::string published;
  const conversion::ResavedCopy::Feed feed = [&](std::string_view text) {
    published.append(text);
    return true;
  };
  copy.Pass(source, feed);
  copy.Finish(feed);
  return published;
}
