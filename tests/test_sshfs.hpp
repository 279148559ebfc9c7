#pragma once
// One folder served by an sshd of the test's own on loopback and mounted
// twice through sshfs, each mount reaching the sshd through a relay that
// holds every packet a while each way, as two machines on a network reach
// one server; for tests. Everything it starts (the sshd, the relay, the
// mounts) goes with the object, also when a test fails.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_tempdir.hpp"

namespace kelp::testing {

// A child process running `body`, which never returns into the test: it
// ends with body's status, or 99 on an exception. It dies with the test.
inline pid_t start_child(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  int status = 99;
  try {
    status = body();
  } catch (...) {
  }
  ::_exit(status);
}

// The exit status of the child `pid` once it ended (-1: ended by a signal).
inline int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program with `args` (args[0] is its path), its output and errors
// appended to `log`; its exit status.
inline int run_program(const std::vector<std::string>& args, const std::string& log) {
  return wait_for(start_child([&] {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ::dup2(out, 1), ::dup2(out, 2);
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return 127;
  }));
}

// The program `name` on the PATH or in the system's sbin folders; "" when
// none is there.
inline std::string program_path(const std::string& name) {
  std::string dirs = ::getenv("PATH") != nullptr ? ::getenv("PATH") : "";
  dirs += ":/usr/local/sbin:/usr/sbin:/sbin:/usr/bin:/bin";
  std::istringstream in(dirs);
  for (std::string dir; std::getline(in, dir, ':');) {
    const std::string path = dir + "/" + name;
    if (!dir.empty() && ::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// A TCP socket listening on a free port of 127.0.0.1, and that port.
inline int listen_on_loopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), size) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
    return -1;
  }
  port = ntohs(at.sin_port);
  return fd;
}

inline int connect_to_loopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  at.sin_port = htons(static_cast<std::uint16_t>(port));
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// The relay: each connection accepted on `listener` is joined to a new one
// to `port`, and every piece read from either side is written to the other
// `delay` after it came. It runs until it is ended.
[[noreturn]] inline void relay(int listener, int port, std::chrono::milliseconds delay) {
  using Clock = std::chrono::steady_clock;
  struct Piece {
    Clock::time_point due;
    std::string bytes;  // empty: the end of that direction
  };
  struct Side {
    int fd;
    std::deque<Piece> out;  // to be written to this side
    bool open = true;
  };
  std::vector<std::pair<Side, Side>> pairs;
  for (;;) {
    std::vector<pollfd> watched{{listener, POLLIN, 0}};
    auto next = Clock::time_point::max();
    for (auto& [a, b] : pairs) {
      for (Side* s : {&a, &b}) {
        watched.push_back({s->open ? s->fd : -1, POLLIN, 0});
        if (!s->out.empty()) next = std::min(next, s->out.front().due);
      }
    }
    const auto wait = next == Clock::time_point::max()
                          ? -1
                          : static_cast<int>(std::max<long long>(
                                0, std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count()));
    ::poll(watched.data(), watched.size(), wait);
    if ((watched[0].revents & POLLIN) != 0) {
      const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = client >= 0 ? connect_to_loopback(port) : -1;
      if (server >= 0) {
        for (int fd : {client, server}) {
          const int one = 1;
          ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        }
        pairs.push_back({Side{client, {}}, Side{server, {}}});
        continue;  // the watched list no longer matches
      }
      if (client >= 0) ::close(client);
    }
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      auto& [a, b] = pairs[k];
      const std::pair<Side*, Side*> ways[] = {{&a, &b}, {&b, &a}};
      for (std::size_t w = 0; w < 2; ++w) {
        auto [from, to] = ways[w];
        if ((watched[1 + 2 * k + w].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        char buffer[65536];
        const ssize_t got = ::recv(from->fd, buffer, sizeof buffer, 0);
        if (got <= 0) from->open = false;
        to->out.push_back({Clock::now() + delay, got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : ""});
      }
    }
    for (auto& [a, b] : pairs) {
      for (Side* s : {&a, &b}) {
        while (!s->out.empty() && s->out.front().due <= Clock::now()) {
          const std::string& bytes = s->out.front().bytes;
          if (bytes.empty()) ::shutdown(s->fd, SHUT_WR);
          for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t put = ::send(s->fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
          }
          s->out.pop_front();
        }
      }
    }
  }
}

// Who the mounts log in as on the server: this process's user where
// `login` is "", else that user (root's test: a member of a team); and
// whether every user of this machine may use them (allow_other, which root
// may give), as where root mounts a share for a machine's users.
struct SshfsLogin {
  std::string login;
  bool allow_other = false;
};

// The folder, the sshd serving it, the relay and the two mounts.
class SshfsPair {
 public:
  explicit SshfsPair(std::chrono::milliseconds delay, SshfsLogin as = {})
      : base_(make_temp_dir("kelp-sshfs")), as_(std::move(as)) {
    start(delay);
  }
  ~SshfsPair() {
    for (const auto& m : mounted_) {
      if (run_program({fusermount_, "-u", m}, log()) != 0) run_program({fusermount_, "-u", "-z", m}, log());
    }
    for (const pid_t pid : {relay_, sshd_}) {
      if (pid > 0 && ::kill(pid, SIGTERM) == 0) wait_for(pid);
    }
    if (made_privsep_) ::rmdir("/run/sshd");
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  SshfsPair(const SshfsPair&) = delete;
  SshfsPair& operator=(const SshfsPair&) = delete;

  // Why there are no mounts; "" when both are there.
  const std::string& why_not() const { return why_not_; }
  // The folder on the server's own disk, and the mount k (0 or 1) of it.
  std::filesystem::path served() const { return base_ / "served"; }
  std::filesystem::path mount(int k) const { return base_ / ("mount" + std::to_string(k)); }

 private:
  std::string log() const { return (base_ / "log").string(); }
  std::string file(const char* name) const { return (base_ / name).string(); }
  bool fail(std::string why) {
    why_not_ = std::move(why);
    return false;
  }

  bool start(std::chrono::milliseconds delay) {
    const std::string sshfs = program_path("sshfs");
    const std::string sshd = program_path("sshd");
    const std::string keygen = program_path("ssh-keygen");
    fusermount_ = program_path("fusermount3");
    if (fusermount_.empty()) fusermount_ = program_path("fusermount");
    if (sshfs.empty() || fusermount_.empty()) return fail("sshfs is not installed");
    if (sshd.empty() || keygen.empty()) return fail("sshd is not installed");
    if (::access("/dev/fuse", F_OK) != 0) return fail("/dev/fuse is missing");
    const passwd* me = as_.login.empty() ? ::getpwuid(::geteuid()) : ::getpwnam(as_.login.c_str());
    if (me == nullptr) return fail(as_.login.empty() ? "this user has no name to log in with" : "no user " + as_.login);
    const std::string user = me->pw_name;
    for (const char* dir : {"served", "mount0", "mount1"}) std::filesystem::create_directory(base_ / dir);
    for (const char* key : {"host_key", "user_key"}) {
      if (run_program({keygen, "-q", "-t", "ed25519", "-N", "", "-f", file(key)}, log()) != 0) {
        return fail("ssh-keygen cannot make a key");
      }
    }
    std::filesystem::copy_file(file("user_key.pub"), file("authorized_keys"));
    // sshd reads the key as the user logging in, and serves the folder as
    // that user.
    if (!as_.login.empty()) {
      std::filesystem::permissions(base_, std::filesystem::perms(0711));
      std::filesystem::permissions(file("authorized_keys"), std::filesystem::perms(0644));
    }
    int sshd_port = 0;
    const int probe = listen_on_loopback(sshd_port);
    if (probe < 0) return fail("no free port on loopback");
    ::close(probe);
    std::ofstream(file("sshd_config")) << "ListenAddress 127.0.0.1:" << sshd_port << "\nHostKey " << file("host_key")
                                       << "\nAuthorizedKeysFile " << file("authorized_keys")
                                       << "\nAllowUsers " << user
                                       << "\nPidFile none\nStrictModes no\nUsePAM no\nPermitRootLogin "
                                          "prohibit-password\nPasswordAuthentication no\n"
                                          "KbdInteractiveAuthentication no\nX11Forwarding no\nPrintMotd no\n"
                                          "LogLevel ERROR\nSubsystem sftp internal-sftp\nForceCommand internal-sftp\n";
    // As root, sshd needs the folder its privilege separation uses.
    if (::geteuid() == 0 && ::access("/run/sshd", F_OK) != 0) made_privsep_ = ::mkdir("/run/sshd", 0755) == 0;
    const std::string sshd_log = file("sshd.log");
    sshd_ = start_child([&] {
      const int out = ::open(sshd_log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(out, 2);
      const std::string config = file("sshd_config");
      ::execl(sshd.c_str(), sshd.c_str(), "-D", "-e", "-f", config.c_str(), nullptr);
      return 127;
    });
    bool up = false;
    for (int k = 0; k < 200 && !up; ++k) {
      if (::waitpid(sshd_, nullptr, WNOHANG) == sshd_) {
        sshd_ = 0;
        break;
      }
      const int fd = connect_to_loopback(sshd_port);
      up = fd >= 0;
      if (up) ::close(fd);
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!up) {
      std::ifstream in(sshd_log);
      return fail("sshd cannot be started: " + std::string(std::istreambuf_iterator<char>(in), {}));
    }
    int relay_port = 0;
    const int listener = listen_on_loopback(relay_port);
    if (listener < 0) return fail("no free port on loopback");
    relay_ = start_child([&]() -> int { relay(listener, sshd_port, delay); });
    ::close(listener);
    for (int k = 0; k < 2; ++k) {
      const std::string at = mount(k).string();
      std::vector<std::string> args = {sshfs, "-F", "/dev/null", "-p", std::to_string(relay_port),
                                       "-o", "IdentityFile=" + file("user_key"),
                                       "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                                       "-o", "GlobalKnownHostsFile=/dev/null", "-o", "BatchMode=yes",
                                       "-o", "LogLevel=ERROR", user + "@127.0.0.1:" + served().string(), at};
      if (as_.allow_other) args.insert(args.end(), {"-o", "allow_other"});
      if (run_program(args, log()) != 0) {
        std::ifstream in(log());
        return fail("sshfs cannot mount as this user: " + std::string(std::istreambuf_iterator<char>(in), {}));
      }
      mounted_.push_back(at);
    }
    return true;
  }

  std::filesystem::path base_;
  SshfsLogin as_;
  std::string why_not_;
  std::string fusermount_;
  pid_t sshd_ = 0;
  pid_t relay_ = 0;
  bool made_privsep_ = false;
  std::vector<std::string> mounted_;
};

}  // namespace kelp::testing
