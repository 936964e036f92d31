#pragma once

#include <cstddef>

namespace pellora {

// The buffer of the search text and of the extension text: a text keeps one
// byte fewer. The settings file cuts its values at the same length
// (setting::kTextLimit), so an entry reads back as the field held it.
inline constexpr std::size_t kTextBuffer = 512;

// The buffer of the paths text, which keeps one byte fewer.
inline constexpr std::size_t kPathsBuffer = 1024;

}  // namespace pellora
