#include "view/count_text.h"

namespace pellora {

std::string CountText(std::int64_t n, std::string_view one, std::string_view many) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  if (n < 0) digits.insert(0, 1, '-');
  return digits + ' ' + std::string(n == 1 ? one : many);
}

}  // namespace pellora
