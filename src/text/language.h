#pragma once
// The language of a text the user reads.

namespace text {

enum class Language { English, Russian };

}  // namespace text
