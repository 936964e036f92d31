#include "view/count_text.h"

#include <QLocale>

namespace pellora {

std::string CountText(std::int64_t n, std::string_view one, std::string_view many) {
  // The search outcome groups its count by this same locale.
  const QString digits = QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64{n});
  return digits.toStdString() + ' ' + std::string(n == 1 ? one : many);
}

}  // namespace pellora
