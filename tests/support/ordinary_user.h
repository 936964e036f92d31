#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pellora::test {

// Takes from the calling thread, until the object goes, the powers by which
// root passes over file permissions and ownership, so that a test run as root
// meets what an ordinary user meets. Capabilities belong to each thread, so
// the rest of the process keeps them. Nothing changes for an ordinary user.
class OrdinaryUser {
 public:
  OrdinaryUser() {
    if (::syscall(SYS_capget, &m_header, m_saved) != 0) return;
    __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
    reduced[0].effective &= ~(1u << CAP_CHOWN | 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH |
                              1u << CAP_FOWNER | 1u << CAP_FSETID);
    m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
  }
  ~OrdinaryUser() {
    if (m_dropped) ::syscall(SYS_capset, &m_header, m_saved);
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

 private:
  __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_saved[2] = {};
  bool m_dropped = false;
};

}  // namespace pellora::test
