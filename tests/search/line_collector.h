#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "search/ordered_feed.h"

namespace pellora::test {

using LinesOf = std::map<std::string, std::vector<HitLine>>;

// Every hit line a search gives, by file, in the order given.
class LineCollector : public IHitLineSink {
 public:
  bool Lines(const std::string& path, const std::vector<HitLine>& lines) override {
    std::lock_guard lock(m_mutex);
    auto& mine = got[path];
    mine.insert(mine.end(), lines.begin(), lines.end());
    return true;
  }
  std::mutex m_mutex;
  LinesOf got;
};

}  // namespace pellora::test
